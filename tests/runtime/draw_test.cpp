/*
 * Draws shapes, pictures, text and ground tiles on an offscreen 480 x 320 screen and reads the
 * pixels back to check place, colour, blending and texture lifetime. A picture is built as bytes,
 * copied into a block of the media arena and drawn through its handle; ending the frame then fills
 * a pixel buffer that the assertions read. The display is shared by the whole suite, while the
 * arena, the palette and the screen state are set up anew for each test. Pixels must be read back
 * after drawing and before they are examined.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/gl_state.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/lzss.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "support/offscreen_screen.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Lets a failed comparison print the colour's channels instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

/// The palette the tests draw with: a few plain colours, then a ramp.
Rgb testPalette(int j) {
    switch (j) {
    case 0: return kWhite;
    case 1: return kRed;
    case 2: return kGreen;
    case 3: return kBlack;
    case 4: return kBlue;
    default: return {j, 255 - j, j / 2};
    }
}

Bytes testFontBar() {
    Bytes data(kFontDataSize, 0);
    for (int j = 0; j < kPaletteEntries; ++j) {
        const Rgb c = testPalette(j);
        // A palette entry takes four bytes in the order blue, green, red, with the fourth left at
        // zero; swapping the order here would exchange red and blue in the tests that use
        // SetColor.
        data[kFontPaletteOffset + 4 * j] = static_cast<uint8_t>(c.b);
        data[kFontPaletteOffset + 4 * j + 1] = static_cast<uint8_t>(c.g);
        data[kFontPaletteOffset + 4 * j + 2] = static_cast<uint8_t>(c.r);
    }
    return lzssEncode(data);
}

/// Colours come back through 5- or 8-bit channels and blending; near is enough.
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

class Drawing : public ::testing::Test {
protected:
    // The display is opened once and kept in a static member, so what one test drew is still there
    // when the next one starts.
    static void SetUpTestSuite() { openOffscreenScreen(display); }

    void SetUp() override {
        ASSERT_TRUE(display);
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
        glClearColor(0, 0, 0, 1);
        // Clears what an earlier test left, because litBox counts any pixel that is not black.
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(WV_initializeScreenBufferFrom(testFontBar()), 1);
        ASSERT_EQ(swWidth, 480);
        ASSERT_EQ(swHeight, 320);
        ResetClip();
        TKX_grpBegin();
    }

    void TearDown() override {
        TKX_grpEnd();
        WV_releaseMediaData();
        // The count is taken after the arena is released, so it proves that textures go away with
        // their blocks even when a test frees none itself.
        EXPECT_EQ(WV_liveImageTextures(), 0);
        WV_resetScreenState();
    }

    /// Ends the frame's drawing and reads the logical screen back.
    void finish() {
        // The frame has to end before the pixels are read. A new one is begun at once, so that a
        // test can go on drawing and TearDown still has an open frame to end.
        TKX_grpEnd();
        picture = display->readLogicalRgb();
        TKX_grpBegin();
    }
    Rgb at(int x, int y) const {
        // Rows follow each other from the top with three bytes a pixel: (1, 1) starts at (480 + 1)
        // * 3 = 1443. The coordinates are not checked, and finish must have filled the buffer.
        const size_t i = (static_cast<size_t>(y) * 480 + x) * 3;
        return {picture[i], picture[i + 1], picture[i + 2]};
    }
    /// The box of pixels that are not black, as x1, y1, x2, y2 inclusive; all -1 when none.
    std::array<int, 4> litBox() const {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                if (at(x, y) == kBlack) continue;
                // The first lit pixel seeds the box; without this the minimums would stay at -1.
                if (box[0] < 0) box = {x, y, x, y};
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        return box;
    }

    /// An arena picture whose every pixel is given by `index(col, row)`.
    template <class Index>
    static MediaHandle image(int w, int h, int hotX, int hotY, bool transparent, std::vector<Rgb> palette,
                             Index index, int kind = 10) {
        // The head is seven bytes: kind, width, height, hot spot x and y, transparency flag and
        // palette size. Three bytes for each palette colour follow, then one index byte for each
        // pixel, row by row. A 10 x 6 picture with two colours takes 7 + 6 + 60 = 73 bytes. Sizes
        // and hot spots are cut to a byte, so they must stay within 0 to 255.
        Bytes bytes = {static_cast<uint8_t>(kind),
                       static_cast<uint8_t>(w),
                       static_cast<uint8_t>(h),
                       static_cast<uint8_t>(hotX),
                       static_cast<uint8_t>(hotY),
                       transparent ? uint8_t{1} : uint8_t{0},
                       static_cast<uint8_t>(palette.size())};
        for (const Rgb c : palette)
            appendBytes(bytes, Bytes{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                     static_cast<uint8_t>(c.b)});
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) bytes.push_back(static_cast<uint8_t>(index(col, row)));
        MediaHandle block;
        EXPECT_EQ(SetMediaSize(block, static_cast<int>(bytes.size())), 1);
        MemCpyMedia2(block, 0, bytes.data(), 0, static_cast<int>(bytes.size()), MediaCopy::Bytes);
        return block;
    }

    static inline host::Display* display = nullptr;
    std::vector<uint8_t> picture;
};

// Level 3 leaves a value alone, lower levels add quarters of the distance to 255, and higher ones
// take away quarters of the value. The quarters are cut to whole numbers before they are applied:
// 255 at level 6 loses 765 / 4 = 191 and gives 64, not 63.
TEST(ColourTable, LevelsMoveTowardsWhiteAndBlackInQuarters) {
    struct Case {
        int value, level, result;
    };
    for (const Case c : {Case{100, 3, 100}, Case{100, 0, 100 + 155 * 3 / 4}, Case{100, 2, 100 + 155 / 4},
                         Case{100, 4, 75}, Case{100, 6, 25}, Case{255, 6, 64}, Case{0, 1, 127}}) {
        EXPECT_EQ(WV_brighten(c.value, c.level), c.result) << c.value << " at " << c.level;
    }
}

TEST_F(Drawing, ThePaletteComesFromTheFontFileAndColourMinusOneIsMasked) {
    SetColor(1);
    EXPECT_EQ(WV_nHwColor, (HwColor{255, 0, 0, 255}));
    // The first index is the level and the second the colour: entry 3 is black, and level 0 lifts
    // it by 255 * 3 / 4 = 191.
    EXPECT_EQ(WV_pHWGVMPal[0][3], (HwColor{191, 191, 191, 255}));
    // -1 masked to its low eight bits is 255, so both calls name the last of 256 entries.
    EXPECT_EQ(WV_paletteColor(-1), WV_paletteColor(255));
    SetColorRGB(10, 20, 30);
    EXPECT_EQ(WV_nHwColor, (HwColor{10, 20, 30, 255}));
}

TEST_F(Drawing, ClipIsCutToTheScreenAndMayBeEmpty) {
    SetClip(-5, -5, 1000, 1000);
    // The maximums lie one past the last pixel, hence 480 and 320 rather than 479 and 319.
    EXPECT_EQ((std::array{WV_nClipMinX, WV_nClipMinY, WV_nClipMaxX, WV_nClipMaxY}),
              (std::array{0, 0, 480, 320}));
    SetClip(10, 10, 9, 9);
    SetColor(2);
    // The fill covers the whole screen, so a single lit pixel would show that the empty clip was
    // ignored.
    FillRect(0, 0, 479, 319);
    finish();
    EXPECT_EQ(litBox()[0], -1);
}

TEST_F(Drawing, FillRectTakesCornersInAnyOrderAndLevelsLetTheBackgroundThrough) {
    SetColor(kColorWhite);
    FillRect(10, 10, 5, 5);
    SetColor(1);
    FillRectEx(100, 100, 109, 109, 4);  // nothing visible
    FillRectEx(200, 100, 209, 109, 2);  // half
    finish();
    // The box spans from the white square to the half-red one, so it would hide a mark left by the
    // level 4 rectangle between them; the probe at (105, 105) is there for that.
    EXPECT_EQ(litBox(), (std::array{5, 5, 209, 109}));
    EXPECT_TRUE(near(at(5, 5), kWhite));
    EXPECT_TRUE(near(at(10, 10), kWhite));
    EXPECT_EQ(at(11, 10), kBlack);
    EXPECT_EQ(at(105, 105), kBlack);
    EXPECT_TRUE(near(at(205, 105), Rgb{127, 0, 0})) << at(205, 105);
}

TEST_F(Drawing, EllipseSpansItsRadiiAndIsSymmetric) {
    SetColor(2);
    FillEllipse(100, 100, 20, 10);
    finish();
    const auto box = litBox();
    EXPECT_EQ(box[0], 80);
    EXPECT_EQ(box[1], 90);
    EXPECT_EQ(box[3], 110);
    // Compares each row above the centre with the one equally far below it, over the left half.
    for (int dy = 0; dy <= 10; ++dy)
        for (int dx = 0; dx <= 19; ++dx)
            EXPECT_EQ(at(100 - dx, 100 - dy), at(100 - dx, 100 + dy)) << dx << " " << dy;
}

TEST_F(Drawing, ImagesSitAtTheirHotSpotAndMirrorAboutIt) {
    // Left half red, right half green, 10 x 6, hot spot (8, 16).
    const MediaHandle picture1 =
        image(10, 6, 8, 16, false, {kRed, kGreen}, [](int col, int) { return col < 5 ? 0 : 1; });
    CopyImage(100, 100, picture1);
    finish();
    // The hot spot lands on the draw point: 100 - 8 = 92 and 100 - 16 = 84, and ten columns and
    // six rows end at 101 and 89.
    EXPECT_EQ(litBox(), (std::array{92, 84, 101, 89}));
    EXPECT_TRUE(near(at(92, 84), kRed));
    EXPECT_TRUE(near(at(101, 89), kGreen));

    // Without this the box would also take in the first picture.
    glClear(GL_COLOR_BUFFER_BIT);
    CopyImageDir(100, 100, picture1, 1);
    finish();
    // Mirrored, the picture reaches 8 pixels to the right of the draw point instead of the left,
    // so its columns run from 100 + 8 - 10 = 98 to 107. The rows do not change.
    EXPECT_EQ(litBox(), (std::array{98, 84, 107, 89}));
    EXPECT_TRUE(near(at(98, 84), kGreen));
    EXPECT_TRUE(near(at(107, 89), kRed));
}

TEST_F(Drawing, TransparencyHidesOnlyIndexZeroAndOnlyWhenFlagged) {
    // Even columns take index 0, red, and odd ones index 1, blue, so neighbouring pixels show both
    // the hidden and the drawn case.
    const auto checker = [](int col, int) { return col % 2; };
    CopyImage(10, 10, image(4, 2, 0, 0, true, {kRed, kBlue}, checker));
    CopyImage(10, 20, image(4, 2, 0, 0, false, {kRed, kBlue}, checker));
    finish();
    EXPECT_EQ(at(10, 10), kBlack);
    EXPECT_TRUE(near(at(11, 10), kBlue));
    EXPECT_TRUE(near(at(10, 20), kRed));
    EXPECT_TRUE(near(at(11, 20), kBlue));
}

TEST_F(Drawing, TexturesArePowersOfTwoMadeOnceAndFreedWithTheirBlock) {
    MediaHandle narrow = image(3, 5, 0, 0, false, {kRed}, [](int, int) { return 0; });
    const MediaHandle dot = image(1, 1, 0, 0, false, {kRed}, [](int, int) { return 0; });
    CreateImageTex(narrow);
    CopyImage(0, 0, narrow);
    CopyImage(0, 0, dot);
    // Two pictures, two textures: the one made ahead by CreateImageTex is reused by the copy.
    EXPECT_EQ(WV_liveImageTextures(), 2);
    EXPECT_EQ(WV_mediaHeader(narrow).attachmentKind, MediaAttachmentKind::Image);
    ASSERT_TRUE(WV_imageTexture(narrow));
    // Each side is rounded up to a power of two, 3 to 4 and 5 to 8, and a side of 1 becomes 2.
    EXPECT_EQ(WV_imageTexture(narrow)->frameBuffer.width, 4);
    EXPECT_EQ(WV_imageTexture(narrow)->frameBuffer.height, 8);
    EXPECT_EQ(WV_imageTexture(dot)->frameBuffer.width, 2);
    EXPECT_EQ(WV_imageTexture(dot)->frameBuffer.height, 2);
    // Size 0 gives the block up, and its texture goes with it; the dot's texture stays.
    SetMediaSize(narrow, 0);
    EXPECT_EQ(WV_liveImageTextures(), 1);
}

TEST_F(Drawing, RotationTurnsAboutTheDrawPoint) {
    const MediaHandle bar = image(10, 2, 0, 0, false, {kBlue}, [](int, int) { return 0; });
    CopyImageEx(200, 100, bar, 0, 0, 0, kRotateHalf);
    finish();
    // A half turn about (200, 100) carries the 10 x 2 bar to the left and up: columns 190 to 199,
    // rows 98 and 99.
    EXPECT_EQ(litBox(), (std::array{190, 98, 199, 99}));
    glClear(GL_COLOR_BUFFER_BIT);
    CopyImageEx(200, 100, bar, 0, 0, 0, kRotateQuarter);
    finish();
    // A quarter turn points the bar's length down the screen and its two rows to the left, which
    // is clockwise as seen.
    EXPECT_EQ(litBox(), (std::array{198, 100, 199, 109}));
}

TEST_F(Drawing, RecolouringRebuildsTheTexture) {
    MediaHandle picture1 = image(4, 4, 0, 0, false, {kRed, kGreen}, [](int, int) { return 1; });
    int rgb[3] = {};
    EXPECT_EQ(GetPaletteColorRGB(picture1, 1, rgb), 0);
    EXPECT_EQ((std::array{rgb[0], rgb[1], rgb[2]}), (std::array{0, 255, 0}));
    // The palette has two colours, so index 2 is one past its end; reading and writing both refuse
    // it with -1.
    EXPECT_EQ(GetPaletteColorRGB(picture1, 2, rgb), -1);
    EXPECT_EQ(SetPaletteColorRGB(picture1, 2, 1, 2, 3), -1);
    CopyImage(0, 0, picture1);
    EXPECT_EQ(SetPaletteColorRGB(picture1, 1, 0, 0, 255), 0);
    CopyImage(10, 0, picture1);
    finish();
    // The first copy was drawn before the change and keeps its green; the new colour shows in the
    // second copy.
    EXPECT_TRUE(near(at(1, 1), kGreen));
    EXPECT_TRUE(near(at(11, 1), kBlue));

    // A picture of kind 8 answers success but reads as black, although its bytes hold red.
    const MediaHandle early = image(
        1, 1, 0, 0, false, {kRed}, [](int, int) { return 0; }, 8);
    EXPECT_EQ(GetPaletteColorRGB(early, 0, rgb), 0);
    EXPECT_EQ((std::array{rgb[0], rgb[1], rgb[2]}), (std::array{0, 0, 0}));
}

TEST_F(Drawing, NewBytesInAKeptBlockAreDrawnAndNotTheOldTexture) {
    // Reloading into a block that is large enough keeps the block; its cached textures must not stay.
    MediaHandle block = image(4, 4, 0, 0, false, {kRed}, [](int, int) { return 0; });
    CopyImage(0, 0, block);
    const MediaHandle green = image(4, 4, 0, 0, false, {kGreen}, [](int, int) { return 0; });
    const MediaHandle blue = image(4, 4, 0, 0, false, {kBlue}, [](int, int) { return 0; });
    // The three pictures are equally large, 7 + 3 + 16 = 26 bytes, so the new bytes fit the old
    // block and the handle stays the same. The handle alone therefore cannot tell that a cached
    // texture is stale.
    MemCpyMedia(block, 0, green, 0, WV_mediaCapacity(green));
    CopyImage(10, 0, block);
    // The second way to reload: ask for the size again, then copy from plain memory.
    ASSERT_EQ(SetMediaSize(block, WV_mediaCapacity(blue)), 1);
    MemCpyMedia2(block, 0, WV_GETDPTR(blue), 0, WV_mediaCapacity(blue), MediaCopy::Bytes);
    CopyImage(20, 0, block);
    finish();
    EXPECT_TRUE(near(at(1, 1), kRed));
    EXPECT_TRUE(near(at(11, 1), kGreen));
    EXPECT_TRUE(near(at(21, 1), kBlue));
}

TEST_F(Drawing, ATileDrawnBothWaysKeepsATextureOfEachKind) {
    // 32 x 32: top half red, bottom half blue; the transparency flag is ignored for ground tiles.
    const MediaHandle tile =
        image(32, 32, 0, 0, true, {kRed, kBlue}, [](int, int row) { return row < 16 ? 0 : 1; });
    CopyImageSpeedEx(0, 0, tile, 0);
    CopyImage(100, 0, tile);
    CopyImageSpeedEx(200, 0, tile, 0);
    // Three draws leave two textures, one for ground and one for images, so the third draw reused
    // the first one's.
    EXPECT_EQ(WV_liveImageTextures(), 2);
    finish();
    for (const int left : {0, 200}) {
        EXPECT_TRUE(near(at(left, 0), kRed)) << left;
        EXPECT_TRUE(near(at(left + 31, 31), kBlue)) << left;
        EXPECT_EQ(at(left + 32, 32), kBlack) << left;
    }
    EXPECT_EQ(at(100, 0), kBlack);  // index 0 is see-through as an upper-layer image
    EXPECT_TRUE(near(at(131, 31), kBlue));
}

TEST_F(Drawing, GroundTilesOfOneTextureAreDrawnTogetherEachInItsPlace) {
    const MediaHandle red = image(32, 32, 0, 0, false, {kRed}, [](int, int) { return 0; });
    // The two halves differ in colour, so a tile put in the wrong place or cut short shows at its
    // corners.
    const MediaHandle blue =
        image(32, 32, 0, 0, false, {kGreen, kBlue}, [](int col, int) { return col < 16 ? 0 : 1; });
    // The two textures alternate, so gathering tiles by texture changes the drawing order but must
    // not change where they land. The entry at (32, 32) has no block and must be passed over.
    const GroundTile ground[] = {{0, 0, red},   {32, 0, blue}, {64, 0, red},
                                 {0, 32, blue}, {32, 32, {}},  {64, 32, red}};
    CopyGroundTiles(ground);
    EXPECT_EQ(WV_liveImageTextures(), 2);
    finish();
    for (const int left : {0, 64}) EXPECT_TRUE(near(at(left + 16, 16), kRed)) << left;
    EXPECT_TRUE(near(at(64 + 31, 63), kRed));
    for (const int top : {0, 32}) {
        const int left = top == 0 ? 32 : 0;
        EXPECT_TRUE(near(at(left, top), kGreen)) << top;
        EXPECT_TRUE(near(at(left + 31, top + 31), kBlue)) << top;
    }
    EXPECT_EQ(at(48, 48), kBlack);  // the square without a tile
}

TEST_F(Drawing, AGroundThatStaysTheSameIsPutBackAsItWasDrawnAndRedrawnWhenItChanges) {
    const MediaHandle plain = image(32, 32, 0, 0, false, {kRed}, [](int, int) { return 0; });
    // The index changes with each step across or down, so a ground put back even one pixel off
    // would differ from the first picture.
    const MediaHandle ramp = image(32, 32, 0, 0, false, {kGreen, kBlue, kWhite},
                                   [](int col, int row) { return (col + 2 * row) % 3; });
    std::vector<GroundTile> ground;
    // The screen's ground, moved left and up by `shift`; `hole` leaves out the square at 64, 64.
    const auto lay = [&](int shift, bool hole) {
        ground.clear();
        // Tiles are laid until they pass the screen's edges: shift 0 needs 15 columns and 10 rows,
        // shift 16 needs 16 and 11. Without the hole the ground therefore covers the screen.
        for (int row = 0; row * 32 - shift < 320; ++row)
            for (int col = 0; col * 32 - shift < 480; ++col)
                if (!hole || row * 32 - shift != 64 || col * 32 - shift != 64)
                    ground.push_back({col * 32 - shift, row * 32 - shift, (row + col) % 2 ? ramp : plain});
    };
    // A frame: what the last frame drew is still on the screen, then the ground; answers the draws
    // that reached GL for the ground.
    const auto frame = [&](int shift, bool hole = false, Rgb under = {200, 0, 200}) {
        // The fill under the ground differs from the tiles, so a square that was not drawn or put
        // back would show it.
        SetColorRGB(under.r, under.g, under.b);
        FillRect(0, 0, 479, 319);
        // Sends the fill to GL before the counters are cleared; otherwise its draws would be
        // counted as the ground's. The second sync, after the tiles, does the same for the ground
        // before the count is read.
        host::gl::sync();
        lay(shift, hole);
        host::gl::clearDrawCounts();
        CopyGroundTiles(ground);
        host::gl::sync();
        const int draws = host::gl::drawCounts().issued;
        finish();
        return draws;
    };

    EXPECT_GT(frame(0), 0);
    const std::vector<uint8_t> drawn = picture;
    EXPECT_GT(frame(0), 0);  // the second frame in a row is drawn too, and kept
    EXPECT_EQ(picture, drawn);
    EXPECT_EQ(frame(0), 0);  // and then put back
    EXPECT_EQ(picture, drawn);

    EXPECT_GT(frame(16), 0);  // the camera moved
    EXPECT_NE(picture, drawn);
    EXPECT_TRUE(near(at(0, 0), kRed));

    // A tile whose texture is made anew, as a palette change does, is drawn as it is now.
    frame(0);
    // Two equal frames in a row make sure the ground is being kept when the colour changes;
    // otherwise a redraw would prove nothing.
    frame(0);
    ASSERT_EQ(SetPaletteColorRGB(plain, 0, 0, 0, 255), 0);
    // The handles and places in the list are the same as before, so the changed texture alone has
    // to cause the redraw.
    EXPECT_GT(frame(0), 0);
    EXPECT_TRUE(near(at(16, 16), kBlue));

    // Where the ground has a hole, what lay there shows through, however often it is drawn.
    for (const Rgb under : {kWhite, kGreen, kBlue}) {
        // The same holed ground comes three times over different fills. Putting back a kept
        // picture would bring the earlier fill's colour into the square from 64 to 95, where (80,
        // 80) lies.
        EXPECT_GT(frame(0, true, under), 0);
        EXPECT_TRUE(near(at(80, 80), under)) << at(80, 80);
    }
}

TEST_F(Drawing, NoBlockAndBrokenPicturesDrawNothing) {
    CopyImage(10, 10, {});
    CopyImageSpeedEx(10, 10, {}, 0);
    CopyImageEffect(10, 10, {}, 0, 0, 1);
    DrawStr(10, 10, {});
    MediaHandle shortBlock;
    ASSERT_EQ(SetMediaSize(shortBlock, 8), 1);
    const uint8_t head[8] = {10, 200, 200, 0, 0, 0, 0, 0};  // claims 40000 pixels it does not have
    MemCpyMedia2(shortBlock, 0, head, 0, 8, MediaCopy::Bytes);
    CopyImage(10, 10, shortBlock);
    finish();
    EXPECT_EQ(litBox()[0], -1);
    // Not even the block with the false size may get a texture.
    EXPECT_EQ(WV_liveImageTextures(), 0);
}

TEST_F(Drawing, CentredTextIsMovedLeftByHalfItsWidth) {
    MediaHandle text;
    ASSERT_EQ(SetMediaSize(text, 16), 1);
    MemCpyMedia2(text, 0, "Velmor", 0, 7, MediaCopy::Text);
    SetFontType(0, 0, 0, kAlignCenter);
    const int width = GetStrWidth(text);
    // A text this wide makes the move by half its width large enough to notice.
    ASSERT_GT(width, 10);
    DrawStr(100, 50, text);
    finish();
    const auto centred = litBox();
    ASSERT_GE(centred[0], 0);

    glClear(GL_COLOR_BUFFER_BIT);
    SetFontAlign(kAlignLeft);
    DrawStr(100 - (width >> 1), 50, text);
    finish();
    // The same text drawn from the left at 100 less half its width must light the same box, which
    // ties centring to GetStrWidth and to rounding down.
    EXPECT_EQ(litBox(), centred);
}

}  // namespace

namespace {

TEST_F(Drawing, TheSavedScreenComesBackAndShakesDownwards) {
    SetColor(1);
    FillRect(50, 50, 59, 59);
    SaveLCD();
    ClearWhite();
    RestoreLCD();
    finish();
    EXPECT_EQ(litBox(), (std::array{50, 50, 59, 59}));

    WavelLCD(0, 4, 8);
    finish();
    // The picture moves 4 right and 8 down, so the square's corners go from (50, 50) and (59, 59)
    // to (54, 58) and (63, 67).
    EXPECT_TRUE(near(at(54, 58), kRed));
    EXPECT_TRUE(near(at(63, 67), kRed));
    // This pixel lay inside the square before the move, so black here shows that the old picture
    // was replaced and not drawn over.
    EXPECT_EQ(at(53, 57), kBlack);
}

TEST_F(Drawing, EffectsBlendByTheContextsMode) {
    SetColor(1);
    FillRect(0, 0, 99, 9);
    const MediaHandle glow = image(10, 10, 0, 0, false, {kGreen}, [](int, int) { return 0; });
    CopyImageEffect(0, 0, glow, 0, 0, kGrpBlendNormal);
    CopyImageEffect(20, 0, glow, 0, 0, kGrpBlendAdd);
    finish();
    // The normal mode puts green in place of the red stripe, while adding keeps the red and gives
    // yellow.
    EXPECT_TRUE(near(at(5, 5), kGreen));
    EXPECT_TRUE(near(at(25, 5), (Rgb{255, 255, 0}))) << at(25, 5);
}

}  // namespace

namespace {

TEST(ArenaImageFormat, NamesWhatMakesAPictureUnusable) {
    // Seven head bytes for a 2 x 1 picture, two colours of three bytes and two pixels make exactly
    // 15, so a change to one byte is enough to break it.
    const Bytes good = {10, 2, 1, 0, 0, 1, 2, 1, 2, 3, 4, 5, 6, 0, 1};
    EXPECT_EQ(arenaImageProblem(good), nullptr);
    struct Case {
        size_t at;
        uint8_t value;
        std::string problem;
    };
    // The kind is taken as a signed byte, so 0x80 is -128 and below 9. Height 2 asks for four
    // pixels where two are present, and pixel value 2 is one past a palette of two.
    for (const Case& c : {Case{0, 8, "kind below 9"}, Case{0, 0x80, "kind below 9"},
                          Case{1, 0, "width or height 0"}, Case{6, 0, "empty palette"},
                          Case{2, 2, "pixels missing"}, Case{14, 2, "pixel outside the palette"}}) {
        Bytes bad = good;
        bad[c.at] = c.value;
        const char* problem = arenaImageProblem(bad);
        EXPECT_EQ(problem ? problem : "", c.problem) << "byte " << c.at;
    }
    // Six bytes are one fewer than the head needs, so the palette size itself is absent.
    EXPECT_STREQ(arenaImageProblem(ByteView(good).first(6)), "shorter than an image head");
}

}  // namespace
