#include "pack/portraits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/png.h"

namespace {
namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class PackPortraits : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(root); }
    fs::path root = fs::temp_directory_path() / ("velmor-portraits-" + std::to_string(getpid()));
    fs::path content = root / "content";
    fs::path book = content / "art" / "portraits" / "faces.txt";
};

// A red square on a blue ground: the ground's ramp can be swapped for a green one.
constexpr const char* kDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='116' height='116' viewBox='0 0 116 116'>"
    "<rect id='ground' width='116' height='116' fill='#2040C0'/>"
    "<rect id='square' x='30' y='30' width='56' height='56' fill='#C02020'/></svg>";

TEST_F(PackPortraits, EachFaceSheetHoldsTheFaceAtEverySizeWithTheShadedAndFallenCellsDarkened) {
    write(content / "art" / "portraits" / "portraits.svg", kDrawing);
    write(book,
          "ramp ground blue #2040c0\nramp ground green #20c040\n"
          "face 0 plain ground square\nface 7 swapped ground square | ground=green\n");
    pack::Bundle bundle;
    pack::Problems problems;
    pack::buildPortraits(content, bundle, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // Face 0 is a class hero's, so it stands beside the dialogue too.
    std::vector<std::string> made;
    for (const auto& [name, bytes] : bundle.files) made.push_back(name);
    ASSERT_EQ(made, (std::vector<std::string>{"c_00.png", "face_0.png", "face_7.png"}));

    auto pixelOf = [&](const std::string& name, int x, int y) {
        const Bytes& png = bundle.files.at(name);
        host::RgbaPicture picture;
        std::string error;
        EXPECT_TRUE(host::decodePng(png.data(), png.size(), &picture, &error)) << error;
        const size_t at = static_cast<size_t>(y * picture.width + x) * 4;
        return std::vector<int>(picture.pixels.begin() + static_cast<long>(at),
                                picture.pixels.begin() + static_cast<long>(at) + 3);
    };
    // The large cell at (2, 52): ground in its corner, the square in its middle.
    EXPECT_EQ(pixelOf("face_0.png", 4, 54), (std::vector<int>{0x20, 0x40, 0xC0}));
    EXPECT_EQ(pixelOf("face_0.png", 60, 110), (std::vector<int>{0xC0, 0x20, 0x20}));
    EXPECT_EQ(pixelOf("face_7.png", 4, 54), (std::vector<int>{0x20, 0xC0, 0x40}));
    // The chosen class's cell at (121, 87), 49 x 52, is filled to its corners.
    EXPECT_EQ(pixelOf("face_0.png", 121, 87), (std::vector<int>{0x20, 0x40, 0xC0}));
    EXPECT_EQ(pixelOf("face_0.png", 169, 138), (std::vector<int>{0x20, 0x40, 0xC0}));
    EXPECT_EQ(pixelOf("face_0.png", 145, 113), (std::vector<int>{0xC0, 0x20, 0x20}));
    // The small living face at (102, 2) keeps its colours; the fallen one at (152, 2) is grey and dark.
    EXPECT_EQ(pixelOf("face_0.png", 125, 25), (std::vector<int>{0xC0, 0x20, 0x20}));
    const std::vector<int> fallen = pixelOf("face_0.png", 175, 25);
    EXPECT_LT(std::abs(fallen[0] - fallen[1]), 8);
    EXPECT_LT(fallen[0], 0x60);
    // The shade at (52, 2), laid over the classes not chosen, is the same face in shadow: its red
    // stays red, at under half the light, so that the chosen class stands out.
    const std::vector<int> shaded = pixelOf("face_0.png", 75, 25);
    EXPECT_LT(shaded[0], 0xC0 / 2);
    EXPECT_GT(shaded[0], 3 * shaded[1]);
}

TEST_F(PackPortraits, AFallenFaceShutsItsEyes) {
    // White eyes on the red square, and shut ones the colour of the square.
    write(content / "art" / "portraits" / "portraits.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='116' height='116' viewBox='0 0 116 116'>"
          "<rect id='ground' width='116' height='116' fill='#2040C0'/>"
          "<rect id='square' x='30' y='30' width='56' height='56' fill='#C02020'/>"
          "<rect id='eyes' x='36' y='36' width='16' height='8' fill='#FFFFFF'/>"
          "<rect id='eyes-closed' x='36' y='36' width='16' height='8' fill='#C02020'/></svg>");
    write(book, "ramp ground blue #2040c0\nface 7 seeing ground square eyes\n");
    pack::Bundle bundle;
    pack::Problems problems;
    pack::buildPortraits(content, bundle, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    host::RgbaPicture sheet;
    std::string error;
    const Bytes& png = bundle.files.at("face_7.png");
    ASSERT_TRUE(host::decodePng(png.data(), png.size(), &sheet, &error)) << error;
    auto red = [&](int x, int y) {
        return static_cast<int>(sheet.pixels[static_cast<size_t>(y * sheet.width + x) * 4]);
    };
    // The small living face at (102, 2) looks out; the fallen one at (152, 2) has shut them, so the
    // eye shows the square's own grey.
    EXPECT_EQ(red(120, 18), 0xFF);
    EXPECT_EQ(red(170, 18), red(175, 25));
}

TEST_F(PackPortraits, ASpeakerSheetIsMadeOnceOneOfItsSpeakersIsDrawnTheOthersStandInsMeanwhile) {
    write(content / "art" / "portraits" / "portraits.svg", kDrawing);
    write(book, "speaker 1 only ground square\n");
    pack::Bundle bundle;
    pack::Problems problems;
    pack::buildPortraits(content, bundle, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    ASSERT_TRUE(bundle.files.contains("npc_01.png"));
    EXPECT_FALSE(bundle.files.contains("npc_02.png"));
    EXPECT_EQ(bundle.placeholders, 2) << "speakers 0 and 2 share the sheet and are not drawn";
    const Bytes& png = bundle.files.at("npc_01.png");
    host::RgbaPicture picture;
    std::string error;
    ASSERT_TRUE(host::decodePng(png.data(), png.size(), &picture, &error)) << error;
    auto alphaAt = [&](int x, int y) {
        return picture.pixels[static_cast<size_t>(y * picture.width + x) * 4 + 3];
    };
    // Speaker 1 stands in its rectangle (162, 3, 250 x 317), resting on its bottom edge.
    EXPECT_EQ(alphaAt(287, 300), 255);
    // Speaker 0's rectangle (7, 3, 150 x 307) is covered by the stand-in.
    EXPECT_EQ(alphaAt(80, 150), 255);
}

TEST_F(PackPortraits, BookFaultsNameTheirLine) {
    const struct {
        const char* what;
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"unknown command", "ramp hair brown #000000\nportrait 0 a b\n", 2, "unknown command"},
        {"colour not as #rrggbb", "ramp hair brown #00000\n", 1, "#rrggbb"},
        {"ramp of another length", "ramp hair brown #000000 #111111\nramp hair red #220000\n", 2,
         "has 1 colours"},
        {"face out of range", "face 24 extra ground\n", 1, "0-23"},
        {"speaker out of range", "speaker 8 extra ground\n", 1, "0-7"},
        {"face twice", "face 3 a ground\nface 3 b ground\n", 2, "given twice"},
        {"unknown ramp", "ramp hair brown #000000\nface 1 a ground | hair=red\n", 2, "no hair ramp red"},
        {"face without layers", "face 2 bare | \n", 1, "has no layers"},
    };
    for (const auto& c : cases) {
        write(book, c.text);
        pack::Problems problems;
        EXPECT_FALSE(pack::readPortraitBook(book, problems)) << c.what;
        ASSERT_EQ(problems.list.size(), 1u) << c.what;
        EXPECT_EQ(problems.list[0].line, c.line) << c.what;
        EXPECT_NE(problems.list[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems.list[0].reason;
    }
}

TEST_F(PackPortraits, ALayerTheDrawingLacksIsAFault) {
    write(content / "art" / "portraits" / "portraits.svg", kDrawing);
    write(book, "face 0 plain ground circle\n");
    pack::Bundle bundle;
    pack::Problems problems;
    pack::buildPortraits(content, bundle, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_EQ(problems.list[0].line, 1);
    EXPECT_NE(problems.list[0].reason.find("no layer circle"), std::string::npos);
    EXPECT_TRUE(bundle.files.empty());
}

}  // namespace
