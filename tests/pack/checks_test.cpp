#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "game/data/strings.h"
#include "pack/bundle.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "runtime/media_arena.h"

namespace {
namespace fs = std::filesystem;

class ContentFolder {
public:
    explicit ContentFolder(const std::vector<std::pair<std::string, std::string>>& files)
        : root_(fs::temp_directory_path() /
                ("velmor-checks-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
        fs::remove_all(root_);
        for (const auto& [name, text] : files) {
            fs::create_directories((root_ / name).parent_path());
            std::ofstream(root_ / name) << text;
        }
    }
    ~ContentFolder() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

std::string keys() {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "00 ";
    return text;
}

const std::string kTerrains = "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\n";
const std::string kAllTiles = "id\tkey\tnBegin\tnEnd\n0\tall\t0\t1000\n";

std::string plainMap(int id, const std::string& key, const std::string& grid,
                     const std::string& objects = "") {
    return "map " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\ngrid\n" + grid + objects;
}

std::string piece(const std::string& rowText) {
    std::string text = "piece 3 meadow\nlegend\n. grass\ngrid\n";
    for (int y = 0; y < 16; ++y) text += rowText + "\n";
    return text;
}

struct BrokenSource {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* file;
    int line;
    const char* reason;
};

TEST(PackChecks, EachContentCheckFiresWithFileLineAndReason) {
    const std::string grid3 = "...\n...\n";
    const std::string wide(49, '.');
    const BrokenSource cases[] = {
        {"formula token",
         {{"text/en/item_classes.txt", "3.strExpress = V 2 x\n"}},
         "item_classes.txt",
         0,
         "\"x\" is not a number"},
        {"formula underflow",
         {{"text/en/item_classes.txt", "3.strExpress = V *\n"}},
         "item_classes.txt",
         0,
         "needs two values"},
        {"formula left over",
         {{"text/en/item_classes.txt", "3.strExpress = V 2\n"}},
         "item_classes.txt",
         0,
         "leaves 2 values"},
        {"formula divides by zero",
         {{"text/en/item_classes.txt", "3.strExpress = V 0 /\n"}},
         "item_classes.txt",
         0,
         "divides by zero"},
        {"translated formula",
         {{"text/en/item_classes.txt", "3.strExpress = V 2 *\n"},
          {"text/fr/item_classes.txt", "3.strExpress = V 3 *\n"}},
         "item_classes.txt",
         0,
         "differs from the English formula"},
        {"named key at another row",
         {{"tables/maps.tsv", "id\tkey\n5\tcreation_stage\n"}},
         "maps.tsv",
         0,
         "ids/maps.h names it 238"},
        {"named row with another key",
         {{"tables/maps.tsv", "id\tkey\n238\tyard\n"}},
         "maps.tsv",
         0,
         "names it \"creation_stage\""},
        {"character not in the legend",
         {{"maps/a.map", plainMap(152, "a", "..?\n")}},
         "a.map",
         6,
         "'?' is not in"},
        {"ragged grid", {{"maps/a.map", plainMap(152, "a", "...\n..\n")}}, "a.map", 7, "differ in length"},
        {"map too wide", {{"maps/a.map", plainMap(152, "a", wide + "\n")}}, "a.map", 6, "1-48 a side"},
        {"grid on a pattern-built id",
         {{"maps/a.map", plainMap(10, "a", grid3)}},
         "a.map",
         6,
         "built from pieces"},
        {"pieces on a plain id", {{"maps/a.map", "map 152 a\npieces\nmeadow\n"}}, "a.map", 3, "stored whole"},
        {"unknown piece", {{"maps/a.map", "map 10 a\npieces\nmeadow\n"}}, "a.map", 3, "unknown piece"},
        {"piece not 16 a side",
         {{"maps/p.map", "piece 3 meadow\nlegend\n. grass\ngrid\n....\n"}},
         "p.map",
         5,
         "a piece is 16 x 16"},
        {"filler piece id",
         {{"maps/p.map", piece(std::string(16, '.')).replace(6, 1, "255")}},
         "p.map",
         1,
         "not within 0-254"},
        {"object outside",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nnpc 4 3 1\n")}},
         "a.map",
         9,
         "lies outside the 3 x 2 map"},
        {"unknown monster",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nmonster wolf 1 1\n")}},
         "a.map",
         9,
         "unknown monster \"wolf\""},
        {"unknown terrain",
         {{"maps/a.map", "map 152 a\nlegend\n. lava\ngrid\n.\n"}},
         "a.map",
         3,
         "unknown terrain"},
        {"map authored twice",
         {{"maps/a.map", plainMap(152, "a", grid3)}, {"maps/b.map", plainMap(152, "b", grid3)}},
         "b.map",
         1,
         "also authored in a.map"},
        {"tile outside every group",
         {{"maps/a.map", plainMap(152, "a", ".~.\n")},
          {"tables/tile_groups.tsv", "id\tkey\tnBegin\tnEnd\n0\tall\t0\t5\n"}},
         "a.map",
         0,
         "lies in no row of TileGrp"},
        {"blank in the default name",
         {{"text/en/messages.txt", "default_name = Ash Vale\n"}},
         "messages.txt",
         0,
         "holds a blank"},
        {"default name too wide",
         {{"text/en/messages.txt", "default_name = WWWWWWWWWWWWWWWW\n"}},
         "messages.txt",
         0,
         "wider than the 90-pixel"},
        {"named heroes alike",
         {{"text/en/named_heroes.txt", "0.strName = Orla\n5.strName = Orla\n"}},
         "named_heroes.txt",
         0,
         "hero 5 \"Orla\" shares its name"},
        {"named hero called like a class",
         {{"text/en/classes.txt", "1.strName = Warden\n"},
          {"text/en/named_heroes.txt", "2.strName = Warden\n"}},
         "named_heroes.txt",
         0,
         "hero 2 \"Warden\""},
        {"map key differs from its row",
         {{"maps/a.map", plainMap(152, "a", grid3)}, {"tables/maps.tsv", "id\tkey\n152\tb\n"}},
         "a.map",
         1,
         "is \"b\" in MapInfo"},
    };
    for (const BrokenSource& broken : cases) {
        std::vector<std::pair<std::string, std::string>> files = {{"tables/save_keys.txt", keys()},
                                                                  {"maps/terrains.tsv", kTerrains},
                                                                  {"tables/tile_groups.tsv", kAllTiles}};
        for (const auto& file : broken.files) {
            std::erase_if(files, [&](const auto& other) { return other.first == file.first; });
            files.push_back(file);
        }
        ContentFolder folder(files);
        pack::Problems problems;
        const pack::Content content = pack::readContent(folder.root(), problems);
        pack::buildBundle(content, problems);
        ASSERT_EQ(problems.list.size(), 1u)
            << broken.what << (problems.empty() ? "" : ": " + problems.list[0].reason);
        EXPECT_EQ(problems.list[0].file.filename(), broken.file) << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

TEST(PackChecks, FormulasThatEvaluatePass) {
    for (const char* formula : {"V", "V 2 * L +", "100 V 3 * - 2 /", "  7  ", "10 V 1 - /"})
        EXPECT_EQ(pack::formulaFault(formula), "") << formula;
    EXPECT_NE(pack::formulaFault(""), "");
}

/// A picture with one opaque square at (4, 4) to (11, 11).
Bytes pictureWithASquare() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 4, 4, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    Bytes png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

TEST(PackChecks, SheetCellsMustBeDrawnAndInside) {
    const NamedCell cells[] = {
        {"square", {2, 2, 4, 4}, ""}, {"empty", {20, 2, 6, 6}, ""}, {"past", {28, 8, 8, 8}, ""}};
    pack::Problems problems;
    pack::checkSheetCells("sheet.svg", "sheet.png", pictureWithASquare(), cells, problems);
    ASSERT_EQ(problems.list.size(), 2u);
    EXPECT_NE(problems.list[0].reason.find("empty is blank"), std::string::npos) << problems.list[0].reason;
    EXPECT_NE(problems.list[1].reason.find("past lies outside the 32 x 16"), std::string::npos);
}

TEST(PackChecks, TheArenaBudgetCountsEveryStringBlock) {
    pack::Problems problems;
    pack::Content content = pack::readContent("/nonexistent", problems);
    content.saveKeys.assign(256, 0);
    pack::Bundle bundle = pack::buildBundle(content, problems);
    const pack::ArenaEstimate before = pack::estimateArena(bundle);
    EXPECT_GT(before.mapTiles, 0);
    EXPECT_LT(before.total(), kMediaFreeSpace);
    // One more entry in the Korean string index, of 7 MiB: the largest language is what counts.
    Bytes& index = bundle.files.at(std::string(strResourceIndex(1)));
    appendText(index, "Huge[0]", strfile::kNameSize);
    appendLittleEndian(index, 0, 4);
    appendLittleEndian(index, static_cast<uint32_t>(kMediaFreeSpace), 4);
    const pack::ArenaEstimate after = pack::estimateArena(bundle);
    EXPECT_EQ(after.strings, std::max(before.strings, int64_t{0}) + kMediaFreeSpace + kMediaHeaderSize);
    problems.list.clear();
    pack::checkBundle(content, bundle, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("media arena would need"), std::string::npos);
}

}  // namespace
