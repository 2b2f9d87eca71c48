#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content_folder.h"
#include "host/png.h"
#include "pack/bundle.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/figures.h"
#include "pack/raster.h"
#include "pack/tiles.h"

namespace {
namespace fs = std::filesystem;
using namespace pack;

// The number after the underscore is the step within a ramp, and step 0 is the darkest, the one
// outlines are expected in. The drawings below use exact colours from this table, so the tests can
// compare colours without a tolerance.
constexpr const char* kPalette =
    "index\tname\tcolour\n0\tstone_0\t#202020\n1\tstone_1\t#606060\n2\tstone_2\t#a0a0a0\n"
    "3\tearth_0\t#201000\n4\tearth_1\t#604020\n5\tearth_2\t#a07040\n6\tcrimson_0\t#400000\n"
    "7\tcrimson_1\t#c00000\n8\twater_0\t#000040\n9\twater_1\t#0000c0\n";

/// A content folder with a small palette of three ramps and the given files.
struct ArtFolder : pack_test::ContentFolder {
    // Adds the palette to whatever files a test gives, so even ArtFolder empty{} has one and lacks
    // only the drawings.
    ArtFolder(std::initializer_list<Files::value_type> files)
        : ContentFolder({"art/palette.tsv", kPalette}, files) {}
};

/// A body part of each view: a 4 x 6 grey torso, a 4 x 4 red head and a flat shadow.
const char* const kFigure = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="down-torso"><rect x="10" y="10" width="4" height="6" fill="#a0a0a0"/></g>
<g id="left-torso"><rect x="10" y="10" width="4" height="6" fill="#a0a0a0"/></g>
<g id="up-torso"><rect x="10" y="10" width="4" height="6" fill="#a0a0a0"/></g>
<g id="down-head"><rect x="10" y="4" width="4" height="4" fill="#c00000"/></g>
<g id="left-head"><rect x="10" y="4" width="4" height="4" fill="#c00000"/></g>
<g id="up-head"><rect x="10" y="4" width="4" height="4" fill="#c00000"/></g>
<g id="down-shadow"><rect x="8" y="18" width="8" height="2" fill="#202020"/></g>
<g id="left-shadow"><rect x="8" y="18" width="8" height="2" fill="#202020"/></g>
<g id="up-shadow"><rect x="8" y="18" width="8" height="2" fill="#202020"/></g>
</svg>)";

std::string heroRig(const std::string& frames) {
    return "drawing fig.svg\ncanvas 32 32\norigin 4 4\nfoot 12 16\njoint left torso 12 13\n"
           "order down torso head\norder left torso head\norder up torso head\nhead head\n"
           "pose lying turn 90\npose stand\npose swung torso 90\n"
           "body knight.tve imgChar\nheads class_0.tve imgHead\nframes " +
           frames + "\n";
}

// A view into an encoded image that copies nothing: the pointer refers to the pack's own bytes, so
// the pack must outlive it.
struct Image {
    int width, height, hotX, hotY;
    bool clear;
    const Bytes* bytes;
    /// 0xRRGGBB of a pixel, or -1 where it is clear.
    long colour(int x, int y) const {
        // Byte 6 holds the number of colours. Their RGB triples start at byte 7, followed by one
        // index a pixel, row by row: with two colours the first pixel is byte 7 + 2 * 3 = 13.
        const size_t colours = (*bytes)[6];
        const int index = (*bytes)[7 + colours * 3 + static_cast<size_t>(y * width + x)];
        // Index 0 means clear only when the image has its clear flag set; otherwise it is an
        // ordinary colour.
        if (clear && index == 0) return -1;
        const size_t at = 7 + static_cast<size_t>(index) * 3;
        return (*bytes)[at] << 16 | (*bytes)[at + 1] << 8 | (*bytes)[at + 2];
    }
};

// The hot spot bytes are signed. Without the cast, the -5 expected for the standing torso would
// read as 251.
Image decode(const Bytes& bytes) {
    return {bytes[1],      bytes[2], static_cast<int8_t>(bytes[3]), static_cast<int8_t>(bytes[4]),
            bytes[5] != 0, &bytes};
}

TEST(Figures, LayOutTheLyingFigureTheViewsOfEachFrameAndTheShadows) {
    ArtFolder folder{{"art/figures/fig.svg", kFigure}, {"art/figures/hero.rig", heroRig("stand swung")}};
    Problems problems;
    const auto packs = renderFigures(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // One lying figure, then two frames of three views, then three shadows make ten images. The
    // head pack has the same order without the shadows, which makes seven. A view is therefore
    // found at 1 + frame * 3 + view.
    ASSERT_EQ(packs.at("knight.tve").images.size(), 1u + 2 * 3 + 3);
    ASSERT_EQ(packs.at("class_0.tve").images.size(), 1u + 2 * 3);
    EXPECT_EQ(packs.at("knight.tve").entry, "imgChar");

    // Standing, facing down: the torso inked all round, placed by its hot spot.
    const Image torso = decode(packs.at("knight.tve").images[1]);
    EXPECT_EQ(torso.width, 6);
    EXPECT_EQ(torso.height, 8);
    EXPECT_EQ(torso.hotX, 4 - 9);
    EXPECT_EQ(torso.hotY, 4 - 9);
    EXPECT_EQ(torso.colour(0, 1), 0x202020);  // the outline: the darkest step of the same ramp
    EXPECT_EQ(torso.colour(1, 1), 0xa0a0a0);
    EXPECT_EQ(torso.colour(0, 0), -1);  // corners stay clear

    // The head pack holds the head alone, in its own ramp's ink.
    const Image head = decode(packs.at("class_0.tve").images[1]);
    // The 4 x 4 head plus its ink. The outline is crimson_0 and not stone_0, so the ink follows
    // the colour of the part it surrounds.
    EXPECT_EQ(head.width, 6);
    EXPECT_EQ(head.height, 6);
    EXPECT_EQ(head.colour(0, 1), 0x400000);

    // A swing of 90 degrees turns the part seen from the side, and shortens it seen from the front.
    const Image side = decode(packs.at("knight.tve").images[1 + 3 + 1]);
    EXPECT_EQ(side.width, 8);
    EXPECT_EQ(side.height, 6);
    // Image 4 is the same frame seen from the front. It must be shorter than the standing 8
    // pixels; the exact height is left open.
    EXPECT_LT(decode(packs.at("knight.tve").images[1 + 3 + 0]).height, 8);

    // The lying figure is the down view turned; shadows are flat, without ink.
    const Image lying = decode(packs.at("knight.tve").images[0]);
    EXPECT_EQ(lying.width, 8);
    EXPECT_EQ(lying.height, 6);
    // The first shadow comes after the lying figure and six views, at 1 + 2 * 3 = 7. It keeps its
    // drawn size of 8 x 2, which shows that no ink was added.
    const Image shadow = decode(packs.at("knight.tve").images[7]);
    EXPECT_EQ(shadow.width, 8);
    EXPECT_EQ(shadow.height, 2);
}

TEST(Figures, AMonsterPackHoldsEveryColourVariantThenTheShadows) {
    // A monster rig needs no lying pose. The bare variant line keeps the drawn colours, and
    // stone=earth swaps one ramp for another by step: stone_2 becomes earth_2, #a07040, and the
    // ink stone_0 becomes earth_0, #201000.
    const std::string rig =
        "drawing fig.svg\ncanvas 32 32\norigin 4 4\norder down torso\norder left torso\norder up torso\n"
        "pose stand\nmonster wolf.tve imgMon\nframes stand\nvariant\nvariant stone=earth\n";
    ArtFolder folder{{"art/figures/fig.svg", kFigure}, {"art/figures/wolf.rig", rig}};
    Problems problems;
    const auto packs = renderFigures(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const auto& images = packs.at("wolf.tve").images;
    // Two variants of one frame in three views, then three shadows, with no lying figure in front.
    // The second variant therefore starts at image 3.
    ASSERT_EQ(images.size(), 2u * 3 + 3);
    EXPECT_EQ(decode(images[0]).colour(1, 1), 0xa0a0a0);
    // The second coat takes the same steps of the other ramp, outline included.
    EXPECT_EQ(decode(images[3]).colour(1, 1), 0xa07040);
    EXPECT_EQ(decode(images[3]).colour(0, 1), 0x201000);
}

TEST(Figures, ACoatOfItsOwnIsAnotherFigureInItsOwnPoses) {
    // The second coat is a blue figure twice as wide, on its own canvas and origin, that lifts its
    // torso in its second frame; the shadows stay the first rig's.
    const char* const kOther = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
<g id="down-torso"><rect x="10" y="10" width="8" height="6" fill="#0000c0"/></g>
<g id="left-torso"><rect x="10" y="10" width="8" height="6" fill="#0000c0"/></g>
<g id="up-torso"><rect x="10" y="10" width="8" height="6" fill="#0000c0"/></g>
</svg>)";
    // This rig names no pack of its own, which a rig used as a coat must not do. Its two frames
    // match the two in wolf.rig.
    const std::string own =
        "drawing other.svg\ncanvas 40 40\norigin 6 6\norder down torso\norder left torso\n"
        "order up torso\npose stand\npose lift torso.y -3\nframes stand lift\n";
    const auto wolf = [](const std::string& coat) {
        return "drawing fig.svg\ncanvas 32 32\norigin 4 4\norder down torso\norder left torso\n"
               "order up torso\npose stand\nmonster wolf.tve imgMon\nframes stand stand\nvariant\n" +
               coat + "\n";
    };
    ArtFolder folder{{"art/figures/fig.svg", kFigure},
                     {"art/figures/other.svg", kOther},
                     {"art/figures/keeper.rig", own},
                     {"art/figures/wolf.rig", wolf("variant from keeper.rig")}};
    Problems problems;
    const auto packs = renderFigures(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const auto& images = packs.at("wolf.tve").images;
    // Two variants of two frames in three views, then three shadows, make fifteen images. The coat
    // starts at 6, its second frame at 9 and the shadows at 12.
    ASSERT_EQ(images.size(), 2u * 2 * 3 + 3);
    const Image first = decode(images[0]), coat = decode(images[6]), lifted = decode(images[9]);
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(coat.width, 10);
    EXPECT_EQ(coat.colour(1, 1), 0x0000c0);
    // The coat is placed by its own origin: 6 - 9 = -3, where the first rig's origin would give
    // -5.
    EXPECT_EQ(coat.hotX, 6 - 9);
    // Moving the torso by -3 takes its inked top edge from 9 to 6, so the hot spot goes from 6 - 9
    // = -3 to 6 - 6 = 0.
    EXPECT_EQ(lifted.hotY, coat.hotY + 3);
    EXPECT_EQ(decode(images[12]).width, 8);  // the first rig's shadow

    // The coats that must be refused: a rig that does not exist, the wolf's own rig, which draws a
    // pack, and one with a single frame where the pack has two.
    const struct {
        std::string coat;
        const char* reason;
    } refused[] = {
        {"variant from missing.rig", "cannot be read"},
        {"variant from wolf.rig", "must draw no packs"},
        {"variant from short.rig", "plays 1 frames, not the pack's 2"},
    };
    for (const auto& c : refused) {
        ArtFolder broken{{"art/figures/fig.svg", kFigure},
                         {"art/figures/other.svg", kOther},
                         {"art/figures/keeper.rig", own},
                         {"art/figures/short.rig",
                          "drawing other.svg\norder down torso\norder left torso\n"
                          "order up torso\npose stand\nframes stand\n"},
                         {"art/figures/wolf.rig", wolf(c.coat)}};
        Problems faults;
        const auto drawn = renderFigures(broken.root(), faults);
        ASSERT_FALSE(faults.empty()) << c.coat;
        // Reads the last fault, so other faults may come before it.
        EXPECT_NE(faults.list.back().reason.find(c.reason), std::string::npos)
            << c.coat << ": " << faults.list.back().reason;
        // A refused coat must not shrink the pack, or the shadows after it would move to other
        // numbers.
        EXPECT_EQ(drawn.at("wolf.tve").images.size(), images.size()) << c.coat;
    }
}

TEST(Figures, AStillPackDrawsTheLayersItNamesAndLeavesTheRestStandIns) {
    // A still pack names a layer for each image number instead of posing a figure. "image" inks
    // the layer and "shadow" leaves it flat.
    const std::string rig =
        "drawing fig.svg\ncanvas 32 32\norigin 4 4\nstill npc.tve imgNPC 72\n"
        "image 0 down-torso\nshadow 69 down-shadow\n";
    ArtFolder folder{{"art/figures/fig.svg", kFigure}, {"art/figures/npcs.rig", rig}};
    Problems problems;
    const auto packs = renderFigures(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const RenderedPack& pack = packs.at("npc.tve");
    ASSERT_EQ(pack.images.size(), 72u);
    // Two of the 72 images are drawn; the other 70 are filled with the placeholder so that the
    // numbering holds.
    EXPECT_EQ(pack.standIns, 70);
    EXPECT_EQ(decode(pack.images[0]).colour(0, 1), 0x202020);  // inked
    EXPECT_EQ(decode(pack.images[69]).width, 8);               // a shadow is not
    EXPECT_EQ(pack.images[1], placeholderImage());

    // The drawn images replace the stand-in pack, which still counts once as unfinished.
    Content content;
    // Only the root of this otherwise blank Content changes between the builds, so any difference
    // between the bundles comes from the art folder.
    content.root = folder.root();
    Bundle drawn, standIns;
    buildImagePacks(content, drawn, problems);
    ArtFolder empty{};
    content.root = empty.root();
    buildImagePacks(content, standIns, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_NE(drawn.files.at("npc.tve"), standIns.files.at("npc.tve"));
    EXPECT_EQ(drawn.placeholders, standIns.placeholders);

    // A still pack of another size would shift the shadows the field draws by number.
    ArtFolder short70{
        {"art/figures/fig.svg", kFigure},
        {"art/figures/npcs.rig", "drawing fig.svg\nstill npc.tve imgNPC 70\nimage 0 down-torso\n"}};
    content.root = short70.root();
    Bundle refused;
    buildImagePacks(content, refused, problems);
    // The same Problems was still empty after the two builds before, so this one fault belongs to
    // the pack of 70.
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("of 72 images, not \"imgNPC\" of 70"), std::string::npos)
        << problems.list[0].reason;
    EXPECT_EQ(refused.files.at("npc.tve"), standIns.files.at("npc.tve"));
}

TEST(Figures, AMonsterRigDrawsTheVariantsAndFramesOfItsRow) {
    // The fly's row loops 8 frames in each of 2 colour variants: 2 x 24 images and the shadows.
    std::string eight;
    // Each name brings its own leading space, because the frame list is put straight after the
    // word "frames".
    for (int i = 0; i < 8; ++i) eight += " stand";
    const auto flyRig = [](const std::string& frames, const std::string& variants) {
        return "drawing fig.svg\ncanvas 32 32\norigin 4 4\norder down torso\norder left torso\n"
               "order up torso\npose stand\nmonster fly.tve imgMon\nframes" +
               frames + "\n" + variants;
    };
    Content content;
    Bundle standIns;
    Problems problems;
    {
        ArtFolder empty{};
        content.root = empty.root();
        buildImagePacks(content, standIns, problems);
    }
    {
        ArtFolder folder{{"art/figures/fig.svg", kFigure},
                         {"art/figures/fly.rig", flyRig(eight, "variant\nvariant stone=earth\n")}};
        content.root = folder.root();
        Bundle drawn;
        buildImagePacks(content, drawn, problems);
        EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
        // Every image of the fly is drawn, so its pack leaves the unfinished count.
        EXPECT_EQ(drawn.placeholders, standIns.placeholders - 1);
    }
    // Wrong on both counts at once: one variant instead of two and 8 + 3 = 11 frames instead of 8.
    // Each must be reported, the variants first.
    ArtFolder folder{{"art/figures/fig.svg", kFigure},
                     {"art/figures/fly.rig", flyRig(eight + " stand stand stand", "variant\n")}};
    content.root = folder.root();
    Bundle refused;
    buildImagePacks(content, refused, problems);
    ASSERT_EQ(problems.list.size(), 2u);
    EXPECT_NE(problems.list[0].reason.find("row 0 holds 2 colour variants, not 1"), std::string::npos)
        << problems.list[0].reason;
    EXPECT_NE(problems.list[1].reason.find("row 0 plays 8 frames a variant, not 11"), std::string::npos)
        << problems.list[1].reason;
    EXPECT_EQ(refused.files.at("fly.tve"), standIns.files.at("fly.tve"));
}

TEST(Figures, RefuseBrokenRigsWithTheirLine) {
    // Line is the line of the rig the fault must point at, counted from 1, or 0 where no line is
    // expected.
    struct Case {
        const char* what;
        std::string rig;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"an unknown line", heroRig("stand") + "dance now\n", 16, "not a rig line"},
        {"a frame without its pose", heroRig("stand jump"), 15, "\"jump\" is not defined"},
        {"a hero without a lying pose",
         "drawing fig.svg\norder down torso\npose stand\nbody knight.tve imgChar\nframes stand\n", 1,
         "needs the pose \"lying\""},
        {"a part the drawing lacks", heroRig("stand") + "order up torso cloak\n", 0, "no layer \"up-cloak\""},
        {"a still image past its pack", "drawing fig.svg\nstill npc.tve imgNPC 4\nimage 4 down-torso\n", 3,
         "holds images 0-3"},
        {"a still image given twice",
         "drawing fig.svg\nstill npc.tve imgNPC 4\nimage 1 down-torso\nshadow 1 down-shadow\n", 4,
         "image 1 is given twice"},
        {"a still image without a pack", "drawing fig.svg\nimage 1 down-torso\n", 2, "no still pack"},
        {"a still layer the drawing lacks", "drawing fig.svg\nstill npc.tve imgNPC 4\nimage 1 cloak\n", 3,
         "no layer \"cloak\""},
    };
    for (const Case& c : cases) {
        ArtFolder folder{{"art/figures/fig.svg", kFigure}, {"art/figures/hero.rig", c.rig}};
        Problems problems;
        renderFigures(folder.root(), problems);
        ASSERT_FALSE(problems.empty()) << c.what;
        // Checks the first fault alone, so a broken rig may cause further ones after it.
        EXPECT_EQ(problems.list[0].line, c.line) << c.what;
        EXPECT_NE(problems.list[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems.list[0].reason;
    }
}

TEST(Figures, ReplaceAStandInPackOnlyWithExactlyTheImagesTheCodeIndexes) {
    std::string eighteen;
    // Eighteen frames give 1 + 18 * 3 + 3 = 58 images for the body and 1 + 18 * 3 = 55 for the
    // heads, the sizes named in the refusals below.
    for (int i = 0; i < 18; ++i) eighteen += " stand";
    Problems none;
    Content content;
    Bundle standIns;
    {
        ArtFolder empty{};
        content.root = empty.root();
        buildImagePacks(content, standIns, none);
    }
    ArtFolder right{{"art/figures/fig.svg", kFigure}, {"art/figures/hero.rig", heroRig(eighteen)}};
    content.root = right.root();
    Bundle drawn;
    Problems problems;
    buildImagePacks(content, drawn, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(drawn.placeholders, standIns.placeholders - 2);  // the body and its heads
    EXPECT_NE(drawn.files.at("knight.tve"), standIns.files.at("knight.tve"));

    ArtFolder wrong{{"art/figures/fig.svg", kFigure}, {"art/figures/hero.rig", heroRig("stand stand")}};
    content.root = wrong.root();
    Bundle refused;
    buildImagePacks(content, refused, problems);
    // Two frames give only 10 body images and 7 head images. Each pack is refused with a fault of
    // its own, class_0.tve before knight.tve.
    ASSERT_EQ(problems.list.size(), 2u);
    EXPECT_NE(problems.list[0].reason.find("class_0.tve must hold one set \"imgHead\" of 55 images"),
              std::string::npos)
        << problems.list[0].reason;
    EXPECT_NE(problems.list[1].reason.find("of 58 images, not \"imgChar\" of 10"), std::string::npos)
        << problems.list[1].reason;
    EXPECT_EQ(refused.files.at("knight.tve"), standIns.files.at("knight.tve"));
}

TEST(Figures, MustStandOnTheirTile) {
    std::string eighteen;
    for (int i = 0; i < 18; ++i) eighteen += " stand";
    std::string rig = heroRig(eighteen);
    for (const auto& [origin, faults] : {std::pair{"origin 4 -20", 0u}, {"origin 4 4", 1u}}) {
        // Swaps the whole origin line, up to its line break. The new text starts with "origin"
        // too, so the next round finds it again.
        rig.replace(rig.find("origin"), rig.find('\n', rig.find("origin")) - rig.find("origin"), origin);
        ArtFolder folder{{"art/figures/fig.svg", kFigure}, {"art/figures/hero.rig", rig}};
        Content content;
        content.root = folder.root();
        Bundle bundle;
        Problems problems;
        buildImagePacks(content, bundle, problems);
        // Both origins build without a fault: the image counts are right either way, and placement
        // is judged by the separate check that follows.
        ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
        checkFigurePlacement(bundle, problems);
        // Just the origin differs between the rounds. The standing torso's hot spot is 4 - 9 = -5
        // down in the round that fails and -20 - 9 = -29 in the one that passes. One fault is
        // expected although the same pose fills all eighteen frames.
        ASSERT_EQ(problems.list.size(), faults) << origin;
        if (faults) {
            EXPECT_NE(problems.list[0].reason.find("outside its tile"), std::string::npos);
        }
    }
}

TEST(FigureSheets, GiveEveryImageRoomForItsLargestNeighbour) {
    // A boss's coat hangs far left of and above its origin and is wider than the usual cell; the
    // plain images beside and below it must keep every pixel, and so must the coat.
    auto filled = [](int width, int height, uint32_t colour, int originX, int originY) {
        Canvas canvas(width, height);
        for (uint32_t& pixel : canvas.pixels) pixel = colour;
        return encodeFigureImage(canvas, originX, originY);
    };
    // The coat's origin of 40, 10 puts most of its surplus to the left and some above. In two
    // columns it sits to the right of the first plain image, so a cell sized without regard to
    // origins would let it run over that neighbour.
    const Bytes plain = filled(10, 10, 0xFFC00000, 0, 0), coat = filled(96, 100, 0xFF0000C0, 40, 10);
    const Bytes png = figureSheet({plain, coat, plain}, 2);
    host::RgbaPicture sheet;
    std::string error;
    ASSERT_TRUE(host::decodePng(png.data(), png.size(), &sheet, &error)) << error;
    size_t red = 0, blue = 0;
    // Four bytes a pixel, red first. Testing the red and blue channels together keeps the two
    // fills apart.
    for (size_t at = 0; at + 3 < sheet.pixels.size(); at += 4) {
        red += sheet.pixels[at] == 0xC0 && sheet.pixels[at + 2] == 0;
        blue += sheet.pixels[at] == 0 && sheet.pixels[at + 2] == 0xC0;
    }
    ASSERT_GT(red, 0u);
    // The sheet may enlarge its images, so the factor is worked out from the red pixels. Drawn at
    // twice the size, they number 800, and 800 / 200 = 4.
    const size_t scaleSquared = red / (2 * 10 * 10);
    // The division drops any remainder, so lost red pixels that leave an uneven count fail here.
    // The blue count must then agree with the same factor: at 4 it is 96 * 100 * 4 = 38400.
    EXPECT_EQ(red, 2 * 10 * 10 * scaleSquared);
    EXPECT_EQ(blue, 96 * 100 * scaleSquared);
    // Two columns of two rows of equal cells, each at least the coat's size.
    EXPECT_EQ(sheet.width % 2, 0);
    // A cell is half the sheet wide, so its squared width is width * width / 4. Comparing squares
    // avoids taking the root of scaleSquared: at 4 the cell must be at least 192 wide, and 192 *
    // 192 = 36864 = 96 * 96 * 4.
    EXPECT_GE(sheet.width * sheet.width / 4, static_cast<int>(96 * 96 * scaleSquared));
    EXPECT_GE(sheet.height * sheet.height / 4, static_cast<int>(100 * 100 * scaleSquared));
}

TEST(TileSets, LayEdgesOverTheGroundAndTurnTheNorthEdgeForSidesNotDrawn) {
    // The pond has a north edge alone, two pixels deep, so its other sides must come from turning
    // that one. The layer halfway fills 16 of 32 columns and so leaves pixels clear.
    const char* const drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="pond"><rect width="32" height="32" fill="#0000c0"/></g>
<g id="pond-n"><rect width="32" height="2" fill="#c00000"/></g>
<g id="halfway"><rect width="16" height="32" fill="#606060"/></g>
</svg>)";
    ArtFolder folder{{"art/tiles/tile0.svg", drawing}};
    Problems problems;
    const std::vector<Terrain> terrains{{.key = "pond"}, {.key = "halfway"}, {.key = "missing"}};
    // A set without a drawing gives no tiles and no fault: the two faults counted at the end both
    // come from set 0.
    EXPECT_FALSE(renderTileSet(folder.root(), 1, terrains, problems));  // no drawing for that set
    const auto tiles = renderTileSet(folder.root(), 0, terrains, problems);
    ASSERT_TRUE(tiles);
    // Sixteen tiles for each terrain, one for each combination of edges. The count holds although
    // two of the three terrains are faulty, so later terrains keep their numbers.
    ASSERT_EQ(tiles->size(), 3u * 16);
    auto at = [&](int tile, int x, int y) {
        return decode((*tiles)[static_cast<size_t>(tile)]).colour(x, y);
    };
    EXPECT_EQ(at(0, 5, 0), 0x0000c0);
    // The tile number within a terrain adds up its edges: 1 north, 2 east, 4 south and 8 west.
    EXPECT_EQ(at(1, 5, 0), 0xc00000);  // north
    EXPECT_EQ(at(1, 5, 31), 0x0000c0);
    EXPECT_EQ(at(2, 31, 5), 0xc00000);  // east, turned
    EXPECT_EQ(at(4, 5, 31), 0xc00000);  // south, turned
    EXPECT_EQ(at(4, 5, 0), 0x0000c0);
    // Tile 15 has each edge. The pixel at (0, 5) lies below the two-pixel north strip, so its red
    // can only come from the west edge.
    EXPECT_EQ(at(15, 0, 5), 0xc00000);  // all four
    // A ground that fills its tile must not set the clear flag, or its colour at index 0 would be
    // read as clear.
    EXPECT_FALSE(decode((*tiles)[0]).clear);
    ASSERT_EQ(problems.list.size(), 2u);
    // The faults follow the order of the terrains, and the pond adds none for the edges it does
    // not draw.
    EXPECT_NE(problems.list[0].reason.find("\"halfway\" leave pixels clear"), std::string::npos);
    EXPECT_NE(problems.list[1].reason.find("no layer \"missing\""), std::string::npos);
}

}  // namespace
