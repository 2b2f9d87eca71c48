/*
 * Checks effect drawing from script text through to the images the game loads. Most tests write a
 * palette, an SVG drawing and a script into a temporary content folder and render it; the last
 * renders the repository's own content. The early tests decode the rendered images or look at the
 * first reported problem, while later ones build packs into a bundle and read them through the
 * pack reader or the game's loader. The loader test works on global state, so the arena and the
 * served bundle come first and are taken down at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "content_folder.h"
#include "game/data/image_packs.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/effects.h"
#include "pack/fixture.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"

namespace {
namespace fs = std::filesystem;
using namespace pack;

// The steps of a ramp run from dark to light, so dimming lowers the step number: fire_2 dimmed by
// 2 gives fire_0, #400000. The colours expected in the tests below are these values.
constexpr const char* kPalette =
    "index\tname\tcolour\n0\tfire_0\t#400000\n1\tfire_1\t#a00000\n2\tfire_2\t#ff4000\n"
    "3\tice_0\t#002040\n4\tice_1\t#0080c0\n";

/// A content folder with a palette of two ramps and the given files.
struct ArtFolder : pack_test::ContentFolder {
    // The palette is written before the given files, so a test that lists art/palette.tsv itself
    // replaces this one.
    ArtFolder(std::initializer_list<Files::value_type> files)
        : ContentFolder({"art/palette.tsv", kPalette}, files) {}
};

/// A 4 x 2 bar in the brightest fire tone at (10, 10), and a 2 x 2 blue dot at (20, 4).
const char* const kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="bar"><rect x="10" y="10" width="4" height="2" fill="#ff4000"/></g>
<g id="dot"><rect x="20" y="4" width="2" height="2" fill="#0080c0"/></g>
</svg>)";

std::string script(const std::string& sets) {
    // The drawing is named without its folder, so each test must supply art/effects/fx.svg as
    // well. `sets` may start with another canvas line, which then applies instead of 32 by 32.
    return "pack effect_common.tve\ndrawing fx.svg\ncanvas 32 32\norigin 8 8\n" + sets;
}

/// A script drawing `entry` with as many frames of the bar as the game reads from it.
std::string fullSet(const std::string& entry) {
    std::string out = "set " + entry + "\n";
    // The count comes from the same function the renderer's rules are tested against, so the set
    // is complete without a fixed number here. A count of -1 would give a set with no frames.
    for (int i = 0; i < effectImagesNeeded("effect_common.tve", entry); ++i) out += "frame bar\n";
    return out;
}

// A view of one encoded image that points at the caller's bytes, which must outlive it.
struct Image {
    int width, height, hotX, hotY;
    const Bytes* bytes;
    // Looks a pixel up through the image's own colour table, which starts at byte 7 with three
    // bytes a colour. With 2 colours the pixel indices start at 7 + 6 = 13, row by row. The result
    // is 0xRRGGBB, or -1 for a clear pixel; x and y must lie inside the image.
    long colour(int x, int y) const {
        const size_t colours = (*bytes)[6];
        const int index = (*bytes)[7 + colours * 3 + static_cast<size_t>(y * width + x)];
        // Index 0 means clear only when byte 5 is set; otherwise it is an ordinary colour.
        if ((*bytes)[5] && index == 0) return -1;
        const size_t at = 7 + static_cast<size_t>(index) * 3;
        return (*bytes)[at] << 16 | (*bytes)[at + 1] << 8 | (*bytes)[at + 2];
    }
};
Image decode(const Bytes& b) {
    // The hot spot bytes are signed: 254 reads as -2, which is what a bar at x 10 gives with the
    // origin at 8.
    return {b[1], b[2], static_cast<int8_t>(b[3]), static_cast<int8_t>(b[4]), &b};
}

TEST(Effects, FramesPlaceDimAndInkTheirLayersAboutTheHotSpot) {
    const std::string frames =
        "set imgEffect_Dot\n"
        "frame bar\n"                        // as drawn
        "frame bar move 2 -3 ; dot dim 1\n"  // moved; a second layer one step darker
        "frame bar sx 2 ink\n";              // stretched about its middle, outlined
    ArtFolder folder{{"art/effects/fx.svg", kDrawing}, {"art/effects/a.fx", script(frames)}};
    Problems problems;
    const auto drawn = renderEffects(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const auto& images = drawn.at("effect_common.tve").at("imgEffect_Dot");
    ASSERT_EQ(images.size(), 3u);

    const Image plain = decode(images[0]);
    EXPECT_EQ(plain.width, 4);
    EXPECT_EQ(plain.height, 2);
    EXPECT_EQ(plain.hotX, 8 - 10);  // the canvas origin less the image's top left
    EXPECT_EQ(plain.hotY, 8 - 10);
    EXPECT_EQ(plain.colour(0, 0), 0xff4000);

    // Bar moved to (12, 7) and the dot at (20, 4) one step down the ice ramp: the image spans both.
    const Image both = decode(images[1]);
    // The bar covers x 12-16 and y 7-9, the dot x 20-22 and y 4-6. Together they span x 12-22 and
    // y 4-9, hence 10 by 5 with the top left at (12, 4).
    EXPECT_EQ(both.hotX, 8 - 12);
    EXPECT_EQ(both.hotY, 8 - 4);
    EXPECT_EQ(both.width, 10);
    EXPECT_EQ(both.height, 5);
    // Pixel (8, 0) is canvas point (20, 4), the dot's corner; (0, 3) below is (12, 7), the bar's.
    EXPECT_EQ(both.colour(8, 0), 0x002040);
    EXPECT_EQ(both.colour(0, 3), 0xff4000);

    // Twice as wide about its middle (x 8-16), with a one-pixel outline in the ramp's darkest step.
    const Image wide = decode(images[2]);
    // Stretching gives 8 by 2, and the outline adds a pixel on every side: x 7-17 and y 9-13.
    EXPECT_EQ(wide.width, 10);
    EXPECT_EQ(wide.height, 4);
    EXPECT_EQ(wide.hotX, 8 - 7);
    EXPECT_EQ(wide.colour(1, 0), 0x400000);
    EXPECT_EQ(wide.colour(4, 1), 0xff4000);
}

TEST(Effects, DimmingPastTheFootOfARampClearsThePixel) {
    ArtFolder folder{
        {"art/effects/fx.svg", kDrawing},
        {"art/effects/a.fx", script("set imgEffect_Dot\nframe bar dim 2\nframe bar dim 3\nframe -\n")}};
    Problems problems;
    const auto drawn = renderEffects(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const auto& images = drawn.at("effect_common.tve").at("imgEffect_Dot");
    EXPECT_EQ(decode(images[0]).colour(0, 0), 0x400000);
    // Nothing left: one clear pixel, as for an empty frame.
    for (int i : {1, 2}) {
        EXPECT_EQ(decode(images[static_cast<size_t>(i)]).width, 1);
        EXPECT_EQ(decode(images[static_cast<size_t>(i)]).colour(0, 0), -1);
    }
}

TEST(Effects, RefuseScriptsTheGameCannotDrawByItsImageNumbers) {
    struct Case {
        const char* what;
        std::string sets;
        const char* reason;
    };
    // Only the first problem is compared, so each script must meet its intended fault before any
    // other. The two canvas cases separate the limits: 4 pixels stretched by 70 are 280 wide,
    // while the bar moved by 190 stays 4 wide but starts at x 200, 192 from the origin.
    const Case cases[] = {
        {"too few images", "set imgEffect_Dot\nframe bar\n", "imgEffect_Dot must hold 3 images, not 1"},
        {"a released count not met", "set imgEffect_Mine\nframe bar\nframe bar\nframe bar\nframe bar\n",
         "imgEffect_Mine must hold 5 images, not 4"},
        {"no such set", "set imgEffect_Nothing\nframe bar\n",
         "imgEffect_Nothing is no set of effect_common.tve"},
        {"drawn twice", fullSet("imgEffect_Q") + fullSet("imgEffect_Q"), "imgEffect_Q is drawn twice"},
        {"a layer the drawing lacks", "set imgEffect_Q\nframe ring\n", "the drawing has no layer \"ring\""},
        {"a bad placement", "set imgEffect_Q\nframe bar spin 3\n", "\"spin\" is no placement"},
        {"a frame before any set", "frame bar\n", "a frame belongs to a set"},
        {"an unknown line", "colour red\n", "is no line of an effect script"},
        {"an image over 255 pixels wide", "canvas 400 40\nset imgEffect_Q\nframe bar move 150 0 sx 70\n",
         "imgEffect_Q image 0 is larger than 255 pixels a side"},
        {"an image too far from its hot spot", "canvas 400 40\nset imgEffect_Q\nframe bar move 190 0\n",
         "lies more than 127 pixels from its hot spot"},
    };
    for (const Case& c : cases) {
        ArtFolder folder{{"art/effects/fx.svg", kDrawing}, {"art/effects/a.fx", script(c.sets)}};
        Problems problems;
        renderEffects(folder.root(), problems);
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems.list[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems.list[0].reason;
    }
    // The act pack's one set holds three views of every action effect and the overlays after them.
    EXPECT_EQ(effectImagesNeeded("effect_act.tve", "imgEffect_Act"), 120);
    // An entry asked for in a pack that does not hold it gives -1, not 0.
    EXPECT_EQ(effectImagesNeeded("effect_act.tve", "imgEffect_Hit"), -1);
}

/// The two effect packs of the folder's art; a fault in it fails the test.
Bundle effectPacksOf(const ArtFolder& folder) {
    Content content;
    content.root = folder.root();
    Bundle bundle;
    Problems problems;
    buildEffectPacks(content, bundle, problems);
    // ADD_FAILURE records the fault and carries on, since the ASSERT macros cannot be used in a
    // function that returns a value.
    for (const Problem& problem : problems.list) ADD_FAILURE() << problem.reason;
    return bundle;
}

TEST(Effects, PacksHoldTheDrawnSetsAsDrawnAndCountTheOthersAsStandIns) {
    ArtFolder folder{{"art/effects/fx.svg", kDrawing},
                     {"art/effects/a.fx", script(fullSet("imgEffect_Hit"))}};
    const Bundle bundle = effectPacksOf(folder);

    const Bytes& pack = bundle.files.at("effect_common.tve");
    size_t sets = 0;
    for (const PackedSet& set : packedSets()) sets += set.file == "effect_common.tve";
    EXPECT_EQ(bundle.placeholders, static_cast<int>(sets) - 1 + 1);  // all but one, and the act pack
    ASSERT_TRUE(bundle.files.contains("effect_act.tve"));

    // The game's reader finds the drawn set with its own count, and a stand-in set at its capacity.
    TvePackEntry entry;
    bool sawHit = false, sawBuff = false;
    // Every set of the pack must have an entry, drawn or not, so a failed read at any index below
    // `sets` ends the test.
    for (uint32_t i = 0; i < sets; ++i) {
        ASSERT_TRUE(readTvePackEntry(pack, i, entry));
        if (entry.name == "imgEffect_Hit") {
            sawHit = true;
            EXPECT_EQ(entry.images(), 5);
            const Bytes image(pack.begin() + entry.offset[0], pack.begin() + entry.offset[0] + entry.size[0]);
            EXPECT_EQ(decode(image).colour(0, 0), 0xff4000);
        }
        if (entry.name == "imgEffect_Buff") {
            sawBuff = true;
            EXPECT_EQ(entry.images(), 20);
        }
    }
    // Without these flags a missing entry would skip its checks in the loop and the test would
    // still pass.
    EXPECT_TRUE(sawHit);
    EXPECT_TRUE(sawBuff);
}

TEST(Effects, TheGamesLoaderCountsEachSetAndFillsTheThornFromThePoison) {
    ArtFolder folder{
        {"art/effects/fx.svg", kDrawing},
        {"art/effects/a.fx", script(fullSet("imgEffect_Hit") + "set imgEffect_poison\nframe dot\n")}};
    const Bundle bundle = effectPacksOf(folder);
    ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
    // The loader takes no arguments and reads from the bundle served here, so this must come
    // before the load.
    serveBundle(&bundle);

    LoadImageDatatve_Effect();
    EXPECT_EQ(g_LoadImgCnt_Effect_Hit, 5) << "a drawn set holds the images the game reads";
    EXPECT_EQ(g_LoadImgCnt_Effect_Buff, 20) << "a stand-in set fills its capacity";
    EXPECT_EQ(g_LoadImgCnt_Effect_Act, 120);
    ASSERT_TRUE(imgEffect_thorn[0] && imgEffect_poison[0]);
    // The thorn set is the poison entry's drawn dot, not a stand-in of its own.
    const std::span<const uint8_t> thorn = WV_mediaBytes(imgEffect_thorn[0]),
                                   poison = WV_mediaBytes(imgEffect_poison[0]);
    // Two empty spans would compare equal, so this check keeps the next one meaningful.
    ASSERT_FALSE(thorn.empty());
    EXPECT_TRUE(std::ranges::equal(thorn, poison));
    const Bytes standIn = placeholderImage();
    EXPECT_FALSE(std::ranges::equal(thorn.first(7), std::span(standIn).first(7)));
    ReleaseImageDataTveALL();
    // Index 4 is the last of the five images loaded for this set.
    EXPECT_FALSE(imgEffect_Hit[4]);
    EXPECT_FALSE(imgEffect_thorn[0]);

    // The bundle is a local, so it is withdrawn before it goes out of scope.
    serveBundle(nullptr);
    WV_releaseMediaData();
}

TEST(Effects, TheShippedArtDrawsEverySetOfBothPacks) {
    Problems problems;
    // Three steps up from this source file lead through tests/pack and tests to the repository
    // root. A relative __FILE__ resolves against the working directory.
    const auto drawn =
        renderEffects(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].file << ":" << problems.list[0].line << ": "
                                  << problems.list[0].reason;
    for (const PackedSet& set : packedSets()) {
        const std::string file(set.file), entry(set.entry);
        if (!isEffectPack(file)) continue;
        // The file is looked up first, so a missing pack fails the assertion instead of making
        // at() throw.
        ASSERT_TRUE(drawn.contains(file) && drawn.at(file).contains(entry)) << entry << " is not drawn";
        const auto& images = drawn.at(file).at(entry);
        // The capacity is an upper limit; a drawn set may hold fewer images.
        EXPECT_LE(static_cast<int>(images.size()), set.capacity) << entry;
        for (const Bytes& image : images) EXPECT_EQ(arenaImageProblem(image), nullptr) << entry;
    }
}

}  // namespace
