/*
 * Draws through the game's graphics calls into a real GL context without a window, then checks the
 * pixels read back, the GL state or the counts of draws. A test sets keys on a GrpContext, draws,
 * and calls picture(), which ends the frame so that waiting text and shapes are painted, reads the
 * logical 480 x 320 picture and begins the frame again. Clip, font size and the text strip are
 * shared by all contexts, so the order of calls matters even between separate GrpContext objects.
 * Shapes wait to be joined with others of the same state, so tests that count draws call
 * host::gl::sync() around the part they measure.
 */
#include "platform/graphics.h"

#include <GLES/gl.h>

#include <cstring>

#include "gl_fixture.h"
#include "host/font.h"
#include "host/png.h"

namespace {

using gl_testing::GlTest;
using gl_testing::Rgb;

constexpr Rgb kBlack{0, 0, 0};
// In 16.16 fixed point 0xFF00 is 65280 / 65536 of full strength, and 255 times that is 254.
constexpr Rgb kRed{254, 0, 0};  // 255 is sent as 0xFF00
constexpr Rgb kGreen{0, 254, 0};

using Graphics = GlTest;

TEST_F(Graphics, FilledRectangleLandsWhereTheLogicalScreenSaysAndColourTopsAt254) {
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFF0000);
    // The rectangle covers x 10 to 39 and y 20 to 59. The checks take its first and last pixels
    // and the neighbours just outside each edge.
    TK_grpFillRect(TK_grpGetScreenFrameBuffer(), 10, 20, 30, 40, &gc);
    const auto rgb = picture();
    EXPECT_EQ(at(rgb, 10, 20), kRed);
    EXPECT_EQ(at(rgb, 39, 59), kRed);
    EXPECT_EQ(at(rgb, 40, 20), kBlack);
    EXPECT_EQ(at(rgb, 9, 20), kBlack);
    EXPECT_EQ(at(rgb, 10, 60), kBlack);
    EXPECT_EQ(at(rgb, 10, 19), kBlack);
}

TEST_F(Graphics, OffsetMovesShapesButNotTheClip) {
    const int offset[2] = {100, 50};
    // A clip is given as left, top, right and bottom, not as a size, and the right and bottom
    // edges are left out. The square moved to x 100 to 109 therefore keeps columns 100 to 104.
    const int clip[4] = {0, 0, 105, 320};
    TK_grpSetContext(&gc, kGrpKeyOffset, offset);
    TK_grpSetContext(&gc, kGrpKeyClip, clip);
    TK_grpSetContext(&gc, kGrpKeyColor, 0x00FF00);
    // A null frame buffer draws on the screen, as TK_grpGetScreenFrameBuffer() does in the test
    // above.
    TK_grpFillRect(nullptr, 0, 0, 10, 10, &gc);
    const auto rgb = picture();
    EXPECT_EQ(at(rgb, 100, 50), kGreen);
    EXPECT_EQ(at(rgb, 104, 59), kGreen);
    EXPECT_EQ(at(rgb, 105, 50), kBlack);  // cut by the clip
    EXPECT_EQ(at(rgb, 0, 0), kBlack);
}

TEST_F(Graphics, OutlinesAndLines) {
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFF0000);
    TK_grpDrawRect(nullptr, 300, 100, 1, 20, &gc);  // too thin: nothing
    TK_grpDrawRect(nullptr, 200, 200, 20, 10, &gc);
    TK_grpDrawLine(nullptr, 0, 0, 10, 0, &gc);
    TK_grpDrawLine(nullptr, 50, 100, 50, 110, &gc);
    const auto rgb = picture();
    // The whole column is swept, with five rows beyond either end, so a stray end of the refused
    // outline would show too.
    for (int y = 95; y < 125; ++y) EXPECT_EQ(at(rgb, 300, y), kBlack) << y;
    EXPECT_EQ(at(rgb, 200, 200), kRed);
    EXPECT_EQ(at(rgb, 210, 200), kRed);
    EXPECT_EQ(at(rgb, 200, 205), kRed);
    EXPECT_EQ(at(rgb, 210, 205), kBlack);  // inside is empty
    // A line ends at (x2 + 1, y2 + 1), so both ends of this one are drawn.
    EXPECT_EQ(at(rgb, 0, 0), kRed);
    // The line from x 0 to 10 lights eleven pixels; 11 is the first dark one.
    EXPECT_EQ(at(rgb, 10, 0), kRed);
    EXPECT_EQ(at(rgb, 11, 0), kBlack);
    EXPECT_EQ(at(rgb, 0, 1), kBlack);
    EXPECT_EQ(at(rgb, 50, 100), kRed);
    EXPECT_EQ(at(rgb, 50, 110), kRed);
    EXPECT_EQ(at(rgb, 50, 111), kBlack);
}

TEST_F(Graphics, RotationTurnsAboutTheOffsetNotTheShape) {
    const int offset[2] = {200, 100};
    TK_grpSetContext(&gc, kGrpKeyOffset, offset);
    TK_grpSetContext(&gc, kGrpKeyRotation, 90);
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFF0000);
    TK_grpFillRect(nullptr, 0, 0, 40, 10, &gc);
    const auto rgb = picture();
    // (20, 5) from the offset turns to (-5, 20).
    EXPECT_EQ(at(rgb, 195, 120), kRed);
    // This is the middle of the rectangle before the turn. Turned, it covers about x 190 to 200
    // and y 100 to 140.
    EXPECT_EQ(at(rgb, 220, 105), kBlack);
}

TEST_F(Graphics, ScaleHalvesSizesAndDistancesFromOffsetPlusCentre) {
    // Scaling is done about offset plus centre, here (100, 100), while the offset alone still
    // moves the shape: 140 + 60 puts its corner at 200.
    const int offset[2] = {60, 60};
    const int centre[2] = {40, 40};
    const int scale[2] = {50, 50};
    TK_grpSetContext(&gc, kGrpKeyOffset, offset);
    TK_grpSetContext(&gc, kGrpKeyCenter, centre);
    TK_grpSetContext(&gc, kGrpKeyScale, scale);
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFF0000);
    // Drawn at (200, 200) to (240, 240) before scaling about (100, 100).
    TK_grpFillRect(nullptr, 140, 140, 40, 40, &gc);
    const auto rgb = picture();
    // The near edge goes to 100 + (200 - 100) / 2 = 150 and the far edge to 100 + (240 - 100) / 2
    // = 170, so 169 is the last pixel lit.
    EXPECT_EQ(at(rgb, 150, 150), kRed);
    EXPECT_EQ(at(rgb, 169, 169), kRed);
    EXPECT_EQ(at(rgb, 170, 170), kBlack);
    EXPECT_EQ(at(rgb, 149, 149), kBlack);
    EXPECT_EQ(at(rgb, 200, 200), kBlack);
}

TEST_F(Graphics, AClipStaysInForceUntilTheContextIsReset) {
    // The copy is taken before any key is set, so gc itself never holds the box and can only be
    // cut by what stays in force in GL.
    GrpContext clipped = gc;
    const int box[4] = {10, 10, 100, 100};
    TK_grpSetContext(&clipped, kGrpKeyClip, box);
    TK_grpSetContext(&clipped, kGrpKeyColor, 0xFF0000);
    TK_grpFillRect(nullptr, 0, 0, 480, 320, &clipped);
    TK_grpSetContext(&gc, kGrpKeyColor, 0x00FF00);
    TK_grpFillRect(nullptr, 0, 0, 480, 320, &gc);  // x1 = -1: the box still cuts
    auto rgb = picture();
    EXPECT_EQ(at(rgb, 10, 10), kGreen);
    EXPECT_EQ(at(rgb, 99, 99), kGreen);
    EXPECT_EQ(at(rgb, 100, 99), kBlack);
    EXPECT_EQ(at(rgb, 9, 50), kBlack);
    // Resetting any context lifts the clip for all of them. fill() resets a context of its own as
    // well, so a fill between two draws also ends a clip.
    TK_grpInitContext(&gc);
    fill(0, 0, 480, 320, 0x0000FF);
    rgb = picture();
    EXPECT_EQ(at(rgb, 200, 200), (Rgb{0, 0, 254}));
}

TEST_F(Graphics, ClipTurnsIntoADeviceBox) {
    const int whole[4] = {0, 0, 480, 320};
    TK_grpSetContext(&gc, kGrpKeyClip, whole);
    // Called directly, this sets the scissor without a draw, so GL can be asked for the box at
    // once.
    __utilSetClipping(&gc);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ((std::vector<GLint>(box, box + 4)), (std::vector<GLint>{0, 0, 320, 480}));
    const int part[4] = {10, 20, 100, 50};
    TK_grpSetContext(&gc, kGrpKeyClip, part);
    __utilSetClipping(&gc);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // The screen is turned, so the logical y range becomes the device's x and the logical x is
    // counted back from the far end. From 10, 20, 100, 50 come x = 320 - 50 = 270, y = 480 - 100 =
    // 380, width 50 - 20 = 30 and height 100 - 10 = 90.
    EXPECT_EQ((std::vector<GLint>(box, box + 4)), (std::vector<GLint>{270, 380, 30, 90}));
    // A box wholly off the device leaves the scissor as it was.
    const int off[4] = {500, 400, 600, 500};
    TK_grpSetContext(&gc, kGrpKeyClip, off);
    __utilSetClipping(&gc);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // 270 is left from the box before; a scissor taken from the new values would have replaced it.
    EXPECT_EQ(box[0], 270);
}

TEST_F(Graphics, ContextKeysStoreAndReadBack) {
    struct Case {
        int key, value;
    };
    for (const Case& c :
         {Case{kGrpKeyColor, 0x123456}, Case{kGrpKeyWord2, 7}, Case{kGrpKeyWord3, 8}, Case{kGrpKeyAlpha, 99},
          Case{kGrpKeyWord5, 5}, Case{kGrpKeyWord6, 6}, Case{kGrpKeyFont, 2}, Case{kGrpKeyWord8, 9},
          Case{kGrpKeyBlendMode, 1}, Case{kGrpKeyRotation, 45}}) {
        TK_grpSetContext(&gc, c.key, c.value);
        // None of the cases stores -99, so finding it afterwards means that the read wrote
        // nothing.
        int out = -99;
        TK_grpGetContext(&gc, c.key, &out);
        EXPECT_EQ(out, c.value) << "key " << c.key;
    }
    for (int key : {kGrpKeyClip, kGrpKeyOffset, kGrpKeyCenter, kGrpKeyScale}) {
        // The values differ from key to key, so a key that reads back another's words is caught.
        const int values[4] = {key + 1, key + 2, key + 3, key + 4};
        TK_grpSetContext(&gc, key, values);
        int out[4] = {-1, -1, -1, -1};
        TK_grpGetContext(&gc, key, out);
        // A clip has four words and the other keys two. The rest of the array must keep its -1,
        // since callers may pass an array of just two.
        const int words = key == kGrpKeyClip ? 4 : 2;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], i < words ? values[i] : -1) << "key " << key;
    }
    const GrpContext before = gc;
    // These numbers are no keys of the context: setting one changes nothing, and reading one
    // leaves the caller's variable alone.
    for (int key : {9, 11, 12, 15, 20}) {
        TK_grpSetContext(&gc, key, 1234);
        int out = -99;
        TK_grpGetContext(&gc, key, &out);
        EXPECT_EQ(out, -99);
    }
    TK_grpSetContext(&gc, kGrpKeyClip, 5);  // a key of four words needs its array
    // Comparing the whole context shows that none of the refused keys spilled into a neighbouring
    // field.
    EXPECT_EQ(std::memcmp(&before, &gc, sizeof gc), 0);

    TK_grpInitContext(&gc);
    int clip[4] = {};
    TK_grpGetContext(&gc, kGrpKeyClip, clip);
    // This is the state without a clip. The -1 on the left marks it, so drawing with such a
    // context leaves the scissor as it finds it.
    EXPECT_EQ((std::vector<int>(clip, clip + 4)), (std::vector<int>{-1, -1, 0x7FFFFFFF, 0x7FFFFFFF}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Graphics, FontKeySetsTheSizeOfEveryLaterString) {
    GrpContext other = gc;
    // The size is one global value, not part of the context: setting the font on this copy changes
    // how gc's strings are drawn as well.
    TK_grpSetContext(&other, kGrpKeyFont, 3);
    EXPECT_EQ(g_fontSize, 11);
    TKX_grpDrawStringByUTF8(nullptr, 10, 100, "Hello", 0, &gc);  // gc still says font 1
    const GlyphQuad& quad = g_fontVtxList[0];
    // Corner coordinates are in 16.16 fixed point, so the line height in pixels is shifted by 16
    // before comparing. The quad can be inspected because the string is still queued.
    EXPECT_EQ(quad.coords[3] - quad.coords[1], host::SystemFont::lineHeight(11) << 16);
    TK_grpSetContext(&other, kGrpKeyFont, 2);
    EXPECT_EQ(g_fontSize, 13);
    TK_grpSetContext(&other, kGrpKeyFont, 7);
    // An unknown font number does not keep the 13 set just before; it gives 14, the height of font
    // 1.
    EXPECT_EQ(g_fontSize, 14);
}

TEST_F(Graphics, OffScreenSizesAndTurns) {
    struct Case {
        int width, height, side_w, side_h;
    };
    // Each side is rounded up on its own to a power of two, 480 to 512 and 65 to 128. A side under
    // 64 or over 1024 gives 0: 63 is refused although 64 would hold it, and the other side keeps
    // its value.
    for (const Case& c : {Case{480, 320, 512, 512}, Case{1100, 320, 0, 512}, Case{64, 63, 64, 0},
                          Case{65, 1024, 128, 1024}}) {
        GrpFrameBuffer* fb = TK_grpCreateOffScreenFrameBuffer(c.width, c.height);
        EXPECT_EQ(TK_GRP_GET_FRAME_BUFFER_WIDTH(fb), c.side_w);
        EXPECT_EQ(TK_GRP_GET_FRAME_BUFFER_HEIGHT(fb), c.side_h);
        // Even a buffer with a refused side must not carry the screen's id, since copies tell the
        // screen from the rest by it.
        EXPECT_NE(TK_GRP_GET_FRAME_BUFFER_ID(fb), kScreenFrameBufferId);
        TK_grpDestroyOffScreenFrameBuffer(fb);
    }
    TK_grpDestroyOffScreenFrameBuffer(nullptr);

    EXPECT_EQ(TK_GRP_GET_FRAME_BUFFER_WIDTH(TK_grpGetScreenFrameBuffer()), 480);
    // Turns 1 and 3 are landscape, 480 wide; turn 2 is portrait, 320 wide. The screen's frame
    // buffer follows at once, with four bytes to a pixel.
    TKX_WIPI_DeviceRotate(3);
    EXPECT_EQ(__VRAM_WIDTH, 480);
    TKX_WIPI_DeviceRotate(2);
    EXPECT_EQ(__VRAM_WIDTH, 320);
    EXPECT_EQ(TK_grpGetScreenFrameBuffer()->bytesPerLine, 320 * 4);
    EXPECT_EQ(TK_GRP_GET_FRAME_BUFFER_POINTER(TK_grpGetScreenFrameBuffer()), kScreenFrameBufferId);
    TKX_WIPI_DeviceRotate(1);
}

TEST_F(Graphics, ScreenCopyRoundTripsAndAShakeMovesItDown) {
    // Different bands at top and bottom and a block off the middle make the picture lopsided, so a
    // copy that came back flipped or shifted could not equal the original.
    fill(0, 0, 480, 5, 0xFF0000);
    fill(0, 315, 480, 5, 0x00FF00);
    fill(100, 100, 50, 60, 0x3366CC);
    const std::vector<uint8_t> original = picture();
    GrpFrameBuffer* saved = TK_grpCreateOffScreenFrameBuffer(512, 512);
    GrpFrameBuffer* screen = TK_grpGetScreenFrameBuffer();
    TK_grpCopyFrameBuffer(saved, 0, 0, 480, 320, screen, 0, 0, &gc);
    fill(0, 0, 480, 320, 0x000000);
    TK_grpCopyFrameBuffer(screen, 0, 0, 480, 320, saved, 0, 0, &gc);
    EXPECT_TRUE(picture() == original);

    fill(0, 0, 480, 320, 0x000000);
    // The copy lands 8 rows lower, so the red rows 0 to 4 come out at 8 to 12. Rows 0 to 7 are not
    // covered, which is why the screen is blacked out first.
    TK_grpCopyFrameBuffer(screen, 0, 8, 480, 320, saved, 0, 0, &gc);
    const auto shaken = picture();
    EXPECT_EQ(at(shaken, 10, 7), kBlack);
    EXPECT_EQ(at(shaken, 10, 8), kRed);
    EXPECT_EQ(at(shaken, 10, 12), kRed);
    EXPECT_EQ(at(shaken, 10, 13), kBlack);
    EXPECT_EQ(at(shaken, 100, 108), at(original, 100, 100));
    // The last row shows what was on row 311. The green band began at 315 and has moved off the
    // bottom.
    EXPECT_EQ(at(shaken, 10, 319), at(original, 10, 311));

    // Pairs without exactly one screen do nothing.
    TK_grpCopyFrameBuffer(screen, 0, 0, 480, 320, screen, 0, 0, &gc);
    TK_grpCopyFrameBuffer(saved, 0, 0, 480, 320, saved, 0, 0, &gc);
    TK_grpDestroyOffScreenFrameBuffer(saved);
}

TEST_F(Graphics, PartsOfTheScreenComeBackWhereTheyAreDrawnInEveryTurn) {
    for (const int view : {0, 1, 2, 3}) {
        // The frame is ended before a turn and begun after it, and both the pact view and the
        // device turn change together. In between, the two would disagree about where a point
        // lies.
        TKX_grpEnd();
        pactSetRotateView(view);
        TKX_WIPI_DeviceRotate(view);
        TKX_grpBegin();
        // A pixel of the screen as drawn in this view, found in the picture read back in view 1.
        const auto seen = [view](const std::vector<uint8_t>& rgb, int x, int y) {
            // Views 0 and 2 are portrait, so x and y change places. In view 0 the drawn point
            // (100, 50) is found at (50, 219), and in view 2 at (429, 100).
            switch (view) {
            case 0: return at(rgb, y, 319 - x);
            case 2: return at(rgb, 479 - y, x);
            case 3: return at(rgb, 479 - x, 319 - y);
            default: return at(rgb, x, y);
            }
        };
        // 480 x 480 covers the screen both ways up, 480 x 320 as well as 320 x 480.
        fill(0, 0, 480, 480, 0x000000);
        // Marks at the part's top-left and bottom-right corners, and one outside it.
        fill(100, 50, 10, 10, 0xFF0000);
        // The green mark ends at (299, 149), the last pixel of a 200 x 100 part that starts at
        // (100, 50).
        fill(290, 140, 10, 10, 0x00FF00);
        fill(20, 20, 10, 10, 0x0000FF);
        GrpFrameBuffer* saved = TK_grpCreateOffScreenFrameBuffer(512, 512);
        GrpFrameBuffer* screen = TK_grpGetScreenFrameBuffer();
        TK_grpCopyFrameBuffer(saved, 100, 50, 200, 100, screen, 100, 50, &gc);
        // The same part is stored a second time at rows 300 to 399, clear of the first at 50 to
        // 149, so that a place in the buffer unlike the place on the screen is tried too.
        TK_grpCopyFrameBuffer(saved, 0, 300, 200, 100, screen, 100, 50, &gc);
        fill(0, 0, 480, 480, 0x000000);
        TK_grpCopyFrameBuffer(screen, 100, 50, 200, 100, saved, 100, 50, &gc);
        TK_grpCopyFrameBuffer(screen, 10, 200, 200, 100, saved, 0, 300, &gc);  // brought back elsewhere
        const auto rgb = picture();
        // 0 stands for the part brought back in place and 150 for the one brought back at (10,
        // 200); the value only chooses between them.
        for (const int dy : {0, 150}) {
            const int left = dy ? 10 : 100, top = dy ? 200 : 50;
            EXPECT_EQ(seen(rgb, left, top), kRed) << "view " << view << ", part at " << left << ", " << top;
            EXPECT_EQ(seen(rgb, left + 199, top + 99), kGreen)
                << "view " << view << ", part at " << left << ", " << top;
            EXPECT_EQ(seen(rgb, left - 1, top), kBlack)
                << "view " << view << ", part at " << left << ", " << top;
            EXPECT_EQ(seen(rgb, left + 200, top + 99), kBlack)
                << "view " << view << ", part at " << left << ", " << top;
        }
        // The blue mark lay outside the copied part, so it must not return with it.
        EXPECT_EQ(seen(rgb, 25, 25), kBlack) << "view " << view;
        TK_grpDestroyOffScreenFrameBuffer(saved);
    }
    // Goes back to the view that SetUp chose, again between two frames.
    TKX_grpEnd();
    pactSetRotateView(1);
    TKX_WIPI_DeviceRotate(1);
    TKX_grpBegin();
}

TEST_F(Graphics, TextQueuedBeforeACopyIsInTheCopy) {
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFFFFFF);
    TKX_grpDrawStringByUTF8(nullptr, 10, 40, "MMMM", 0, &gc);
    GrpFrameBuffer* saved = TK_grpCreateOffScreenFrameBuffer(512, 512);
    TK_grpCopyFrameBuffer(saved, 0, 0, 480, 320, TK_grpGetScreenFrameBuffer(), 0, 0, &gc);
    // The copy empties the text queue before it reads the screen; text still waiting would be
    // missing from the copy.
    EXPECT_EQ(g_curFontIdx, 0);
    // With the screen blacked out, any light pixel found below must have come out of the saved
    // buffer.
    fill(0, 0, 480, 320, 0x000000);
    TK_grpCopyFrameBuffer(TK_grpGetScreenFrameBuffer(), 0, 0, 480, 320, saved, 0, 0, &gc);
    const auto rgb = picture();
    int lit = 0;
    // Text stands on its y of 40, so its glyphs lie in the rows just above it.
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 60; ++x) lit += at(rgb, x, y).r > 128;
    EXPECT_GT(lit, 20);
    TK_grpDestroyOffScreenFrameBuffer(saved);
}

TEST_F(Graphics, BlendModesOfShapes) {
    fill(0, 0, 480, 320, 0x640000);  // red 100
    // Each blend mode gets its own copy of gc, so alpha and mode do not carry over to the next
    // square.
    GrpContext add = gc;
    TK_grpSetContext(&add, kGrpKeyBlendMode, kGrpBlendAdd);
    TK_grpSetContext(&add, kGrpKeyColor, 0x006400);
    TK_grpFillRect(nullptr, 0, 0, 10, 10, &add);
    GrpContext half = gc;
    // 128 of 255 is about one half: red 100 falls to 50, and blue 0xC8, which is 200, adds 100.
    TK_grpSetContext(&half, kGrpKeyAlpha, 128);
    TK_grpSetContext(&half, kGrpKeyColor, 0x0000C8);
    TK_grpFillRect(nullptr, 20, 0, 10, 10, &half);
    GrpContext screenBlend = gc;
    TK_grpSetContext(&screenBlend, kGrpKeyBlendMode, kGrpBlendScreen);
    TK_grpSetContext(&screenBlend, kGrpKeyColor, 0xFFFFFF);
    TK_grpFillRect(nullptr, 40, 0, 10, 10, &screenBlend);
    const auto rgb = picture();
    const Rgb added = at(rgb, 5, 5);
    EXPECT_NEAR(added.r, 100, 1);
    EXPECT_NEAR(added.g, 100, 1);
    const Rgb mixed = at(rgb, 25, 5);
    EXPECT_NEAR(mixed.r, 50, 2);
    EXPECT_NEAR(mixed.b, 100, 2);
    // (1 - destination) x white + destination: red nearly full, green and blue from white.
    const Rgb screened = at(rgb, 45, 5);
    EXPECT_GE(screened.r, 250);
    EXPECT_GE(screened.g, 250);
}

std::vector<uint8_t> pngBlock(int width, int height, const std::vector<uint8_t>& rgba, int* length) {
    std::vector<uint8_t> png;
    // A failed encoding is recorded as a test failure, but the function still returns whatever is
    // in the vector.
    EXPECT_TRUE(host::encodePng(width, height, 4, rgba.data(), &png, nullptr));
    *length = static_cast<int>(png.size());
    return png;
}

void* kernelCopy(const std::vector<uint8_t>& bytes) {
    // The PNG calls are given a block from the kernel's allocator, so the vector's bytes are
    // copied into one.
    void* block = TK_knlCalloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

TEST_F(Graphics, PngImagesKeyOutOpaqueMagentaAndKeepOtherAlpha) {
    // Opaque magenta, half-covered magenta, opaque white, opaque blue.
    const std::vector<uint8_t> rgba = {255, 0,   255, 255, 255, 0, 255, 128,
                                       255, 255, 255, 255, 0,   0, 255, 255};
    int length = 0;
    const std::vector<uint8_t> png = pngBlock(4, 1, rgba, &length);
    for (const bool oneBitAlpha : {false, true}) {
        const auto create = oneBitAlpha ? TKX_grpCreateImage5551 : TK_grpCreateImage;
        // Green underneath tells the cases apart: a keyed-out pixel shows it whole, a half-covered
        // one in part, an opaque one not at all.
        fill(0, 0, 480, 320, 0x00FF00);
        GrpImage* image = nullptr;
        ASSERT_EQ(create(&image, kernelCopy(png), 0, length), 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(TK_grpGetImageFrameBuffer(image)->width, 4);
        EXPECT_EQ(TK_grpGetImageFrameBuffer(image)->bitsPerPixel, 32);
        TK_grpDrawImage(nullptr, 100, 100, 4, 1, image, 0, 0, &gc);
        const auto rgb = picture();
        EXPECT_EQ(at(rgb, 100, 100), kGreen);
        // Premultiplied (128, 0, 128, 128): blended by its alpha, or opaque with one bit of it.
        const Rgb half = at(rgb, 101, 100);
        if (oneBitAlpha) {
            // With one bit of alpha the pixel counts as opaque, so no green comes through. The
            // wider tolerance allows for five-bit colour, where 128 becomes about 132.
            EXPECT_NEAR(half.r, 128, 6);
            EXPECT_EQ(half.g, 0);
        } else {
            // The stored red is already 128 and the blend multiplies it by alpha again, leaving
            // about 64. The green below keeps 127 / 255 of its 254, about 127.
            EXPECT_NEAR(half.r, 64, 3);
            EXPECT_NEAR(half.g, 127, 3);
        }
        EXPECT_GE(at(rgb, 102, 100).r, 245);
        EXPECT_GE(at(rgb, 103, 100).b, 245);
        EXPECT_LE(at(rgb, 103, 100).r, 5);
        TK_grpDestroyImage(image);
    }
    // The pointer starts as something other than null, so the check below shows that a failed
    // creation clears it rather than leaving it alone.
    GrpImage* broken = reinterpret_cast<GrpImage*>(1);
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_NE(TK_grpCreateImage(&broken, kernelCopy({junk, junk + 3}), 0, 3), 0);
    EXPECT_EQ(broken, nullptr);
    TK_grpDrawImage(nullptr, 0, 0, 4, 4, broken, 0, 0, &gc);  // draws nothing
    TK_grpDestroyImage(nullptr);
}

TEST_F(Graphics, RuntimePicturesPutTheirLastGivenRowOnTop) {
    // Given bottom row first: red below, blue on top.
    const uint8_t pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    GrpImage* image = nullptr;
    ASSERT_EQ(WV_grpCreateImage(&image, pixels, 0, sizeof pixels, 2, 2), 0);
    // The record says 8 bits to a pixel and 2 bytes to a line although four bytes were given for
    // each pixel, so the size of the pixel data cannot be worked out from it.
    EXPECT_EQ(image->frameBuffer.bitsPerPixel, 8);
    EXPECT_EQ(image->frameBuffer.bytesPerLine, 2);
    TK_grpDrawImage(nullptr, 50, 50, 2, 2, image, 0, 0, &gc);
    // A picture given fewer bytes than its size draws its missing rows transparent.
    GrpImage* cut = nullptr;
    // Eight bytes hold one row of two pixels. Rows are given from the bottom, so the red lower row
    // is present and the upper one is missing.
    ASSERT_EQ(WV_grpCreateImage(&cut, pixels, 0, 8, 2, 2), 0);
    TK_grpDrawImage(nullptr, 60, 50, 2, 2, cut, 0, 0, &gc);
    const auto rgb = picture();
    EXPECT_GE(at(rgb, 50, 50).b, 240);
    EXPECT_GE(at(rgb, 51, 51).r, 240);
    // The missing upper row lets the black screen through, while the red row one pixel down is
    // drawn.
    EXPECT_EQ(at(rgb, 60, 50), kBlack);
    EXPECT_GE(at(rgb, 60, 51).r, 240);
    TK_grpDestroyImage(image);
    TK_grpDestroyImage(cut);
}

TEST_F(Graphics, ImagesDrawThePartAtSxSyAndBlendByTheirOwnModes) {
    // 2 x 2 given bottom row first: top row red, green; bottom row blue, white.
    const uint8_t pixels[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    GrpImage* image = nullptr;
    ASSERT_EQ(WV_grpCreateImage(&image, pixels, 0, sizeof pixels, 2, 2), 0);
    pactBindTexture(GL_TEXTURE_2D, image->frameBuffer.id);
    // Without nearest filtering, a one-texel draw could mix in its neighbours and the colours
    // below would not be pure.
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The source position is counted from the top left of the picture as shown, although the
    // pixels were given from the bottom: (1, 0) is the right of the top row.
    TK_grpDrawImage(nullptr, 10, 10, 1, 1, image, 1, 0, &gc);  // green
    TK_grpDrawImage(nullptr, 12, 10, 1, 1, image, 0, 1, &gc);  // blue

    fill(0, 100, 100, 10, 0x640000);  // red 100 under the blended draws
    GrpContext half = gc;
    TK_grpSetContext(&half, kGrpKeyAlpha, 128);
    TK_grpDrawImage(nullptr, 10, 100, 1, 1, image, 1, 1, &half);  // white at half
    GrpContext plainAdd = gc;
    // For images this mode adds source and destination at full strength, so green over red 100
    // leaves the red at 100.
    TK_grpSetContext(&plainAdd, kGrpKeyBlendMode, kGrpBlendKeep);  // images: one, one
    TK_grpDrawImage(nullptr, 12, 100, 1, 1, image, 1, 0, &plainAdd);
    const auto rgb = picture();
    EXPECT_GE(at(rgb, 10, 10).g, 240);
    EXPECT_LE(at(rgb, 10, 10).r, 10);
    EXPECT_GE(at(rgb, 12, 10).b, 240);
    EXPECT_LE(at(rgb, 12, 10).g, 10);
    const Rgb mixed = at(rgb, 10, 100);
    // White at half strength gives 128 and half of red 100 gives 50, together 178. Green has
    // nothing beneath it and stays at 128.
    EXPECT_NEAR(mixed.r, 178, 4);
    EXPECT_NEAR(mixed.g, 128, 4);
    const Rgb added = at(rgb, 12, 100);
    EXPECT_NEAR(added.r, 100, 2);
    EXPECT_GE(added.g, 240);
    TK_grpDestroyImage(image);
}

// A busy scene: overlapping images of two textures at several alphas and blend modes, shapes,
// crossing lines, a clip that comes and goes, a turned image and text, drawn either as the game draws or with
// every draw sent to GL on its own.
void drawBusyScene(GrpContext gc, GrpImage* first, GrpImage* second, bool oneByOne) {
    // Syncing after a draw sends it to GL before the next can join it. Without the sync, draws of
    // equal state may go out together.
    const auto step = [oneByOne] {
        if (oneByOne) host::gl::sync();
    };
    // Each image lies 9 right of and 3 below the last and is 32 wide, so they overlap and the
    // painting order shows. The first four are opaque; 3, 7 and 11 are added; 4 and 9 use the
    // second texture, which breaks the run of one state.
    for (int i = 0; i < 12; ++i) {
        GrpContext c = gc;
        TK_grpSetContext(&c, kGrpKeyAlpha, i < 4 ? 255 : 120);
        if (i % 4 == 3) TK_grpSetContext(&c, kGrpKeyBlendMode, kGrpBlendAdd);
        TK_grpDrawImage(nullptr, 20 + 9 * i, 30 + 3 * i, 32, 32, i % 5 == 4 ? second : first, 0, 0, &c);
        step();
    }
    GrpContext clipped = gc;
    const int box[4] = {40, 40, 120, 90};
    TK_grpSetContext(&clipped, kGrpKeyClip, box);
    TK_grpSetContext(&clipped, kGrpKeyColor, 0x3080F0);
    TK_grpSetContext(&clipped, kGrpKeyAlpha, 140);
    TK_grpFillRect(nullptr, 0, 0, 200, 200, &clipped);
    step();
    TK_grpDrawImage(nullptr, 60, 60, 32, 32, second, 0, 0, &clipped);
    step();
    GrpContext turned = gc;
    TK_grpSetContext(&turned, kGrpKeyRotation, 30);
    TK_grpDrawImage(nullptr, 200, 100, 32, 32, first, 0, 0, &turned);
    step();
    // gc is a copy here, so this colour does not reach the caller's context or the second run of
    // the scene.
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFFFF00);
    TK_grpDrawRect(nullptr, 250, 20, 40, 30, &gc);
    step();
    for (int i = 0; i < 5; ++i) {
        TK_grpDrawLine(nullptr, 250 + 3 * i, 60, 290, 64 + 5 * i, &gc);
        step();
    }
    // No step follows the string: text waits in the strip until the frame ends, in both ways of
    // drawing.
    TKX_grpDrawStringByUTF8(nullptr, 260, 200, "Batch", 5, &gc);
    // A row of one texture and state, as the figures of the HUD are drawn.
    for (int i = 0; i < 8; ++i) {
        TK_grpDrawImage(nullptr, 300 + 20 * i, 150, 32, 32, second, 0, 0, &gc);
        step();
    }
}

TEST_F(Graphics, DrawsOfOneStateReachGlTogetherAndPaintWhatTheyPaintOneByOne) {
    std::vector<uint8_t> pixels(32 * 32 * 4), others(32 * 32 * 4);
    // The pixel number wraps at 256, so the pattern repeats every 8 rows. Setting the top bit
    // keeps alpha between 128 and 255, so the first image is see-through by varying amounts while
    // the second is opaque.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const auto n = static_cast<uint8_t>(i / 4);
        pixels[i] = n, pixels[i + 1] = static_cast<uint8_t>(255 - n), pixels[i + 2] = 90,
        pixels[i + 3] = n | 0x80;
        others[i] = 200, others[i + 1] = n, others[i + 2] = static_cast<uint8_t>(n * 3), others[i + 3] = 255;
    }
    GrpImage *first = nullptr, *second = nullptr;
    ASSERT_EQ(WV_grpCreateImage(&first, pixels.data(), 0, static_cast<int>(pixels.size()), 32, 32), 0);
    ASSERT_EQ(WV_grpCreateImage(&second, others.data(), 0, static_cast<int>(others.size()), 32, 32), 0);

    host::gl::clearDrawCounts();
    drawBusyScene(gc, first, second, false);
    const std::vector<uint8_t> together = picture();
    // The counts are read after picture(), because reading the pixels has by then forced out the
    // draws that were waiting.
    const host::gl::DrawCounts batched = host::gl::drawCounts();

    fill(0, 0, 480, 320, 0x000000);
    // Sends the fill off before the counts are cleared, so it is not counted with the second
    // scene. The fill also resets the clip that the first scene set, so both scenes start alike.
    host::gl::sync();
    host::gl::clearDrawCounts();
    drawBusyScene(gc, first, second, true);
    const std::vector<uint8_t> alone = picture();
    const host::gl::DrawCounts separate = host::gl::drawCounts();

    EXPECT_EQ(batched.asked, separate.asked);
    // Alone, every draw asked for is one draw issued. This also proves that the second run really
    // was unbatched, without which the comparison of the pictures would mean nothing.
    EXPECT_EQ(separate.issued, separate.asked);
    // At least the row of eight goes as one draw.
    EXPECT_LE(batched.issued + 7, batched.asked) << batched.issued << " of " << batched.asked;
    ASSERT_EQ(together.size(), alone.size());
    size_t differing = 0;
    for (size_t i = 0; i < together.size(); ++i) differing += together[i] != alone[i];
    EXPECT_EQ(differing, 0u);
    // (36, 46) lies inside the first image, which covers x 20 to 51 and y 30 to 61. Two empty
    // pictures would be equal as well.
    EXPECT_NE(at(together, 36, 46), kBlack);  // the scene drew something
    TK_grpDestroyImage(first);
    TK_grpDestroyImage(second);
}

TEST_F(Graphics, ImagesFadedToNothingLeaveThePictureAndNeverReachGl) {
    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 250, pixels[i + 1] = static_cast<uint8_t>(i / 4), pixels[i + 2] = 40, pixels[i + 3] = 255;
    GrpImage* image = nullptr;
    ASSERT_EQ(WV_grpCreateImage(&image, pixels.data(), 0, static_cast<int>(pixels.size()), 32, 32), 0);
    fill(0, 0, 200, 100, 0x204060);
    TK_grpDrawImage(nullptr, 10, 10, 32, 32, image, 0, 0, &gc);
    // Reading the picture also issues the draws made so far, so they are out of the way before the
    // counts are cleared.
    const std::vector<uint8_t> before = picture();

    host::gl::clearDrawCounts();
    for (int mode : {kGrpBlendNormal, kGrpBlendAdd}) {
        GrpContext faded = gc;
        TK_grpSetContext(&faded, kGrpKeyAlpha, 0);
        TK_grpSetContext(&faded, kGrpKeyBlendMode, mode);
        // An added image whose alpha replaces its texture's goes to GL on its own, as it did.
        if (mode == kGrpBlendNormal) TK_grpDrawImage(nullptr, 20, 20, 32, 32, image, 0, 0, &faded);
        TK_grpFillRect(nullptr, 50, 10, 40, 40, &faded);
    }
    host::gl::sync();
    const host::gl::DrawCounts counts = host::gl::drawCounts();
    // Normal mode asks for an image and a rectangle, add mode for a rectangle only: three asked
    // for. With alpha 0 none of them can change a pixel, so none is issued.
    EXPECT_EQ(counts.asked, 3);
    EXPECT_EQ(counts.issued, 0);
    EXPECT_EQ(picture(), before);

    // One step of alpha is drawn.
    GrpContext faint = gc;
    TK_grpSetContext(&faint, kGrpKeyAlpha, 1);
    TK_grpSetContext(&faint, kGrpKeyBlendMode, kGrpBlendAdd);
    TK_grpFillRect(nullptr, 50, 10, 40, 40, &faint);
    host::gl::sync();
    // The counts have not been cleared since the faded draws, which added nothing, so the 1 is
    // this rectangle.
    EXPECT_EQ(host::gl::drawCounts().issued, 1);
    TK_grpDestroyImage(image);
}

TEST_F(Graphics, TilesAreRgb565) {
    // Unlike the pictures of WV_grpCreateImage, a tile is given top row first: red and green
    // above, blue and white below.
    const uint16_t tile[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    uint32_t name = 0;
    EXPECT_EQ(WV_grpCreateTile(&name, tile, 2, 2), name);
    GrpImage image;
    // The image is put together by hand around the texture: 2 x 2 pixels of 16 bits, so 4 bytes to
    // a line.
    image.frameBuffer = {2, 2, 4, 16, name};
    TK_grpDrawImage(nullptr, 10, 10, 2, 2, &image, 0, 0, &gc);
    const auto rgb = picture();
    EXPECT_GE(at(rgb, 10, 10).r, 240);
    EXPECT_GE(at(rgb, 11, 10).g, 240);
    EXPECT_GE(at(rgb, 10, 11).b, 240);
    // No create call made this image, so the texture is deleted directly instead of through
    // TK_grpDestroyImage.
    glDeleteTextures(1, &name);
}

int widthOf(const char* text) {
    // Measured in font 2, the font that the test below draws with; another font would give widths
    // that do not match the strip.
    return TKX_grpGetStringWidthByUTF8(2, text, 0);
}

TEST_F(Graphics, TheStripFlushesWhenFullOfColumnsOrStrings) {
    std::string wide;
    while (widthOf(wide.c_str()) < 200) wide += 'W';
    // Between 200 and 256 wide, two such strings fit in 512 columns and a third, at 600 or more in
    // all, does not.
    ASSERT_LE(widthOf(wide.c_str()), 256);
    TK_grpSetContext(&gc, kGrpKeyFont, 2);
    TKX_grpDrawStringByUTF8(nullptr, 0, 20, wide.c_str(), 0, &gc);
    TKX_grpDrawStringByUTF8(nullptr, 0, 40, wide.c_str(), 0, &gc);
    EXPECT_EQ(g_curFontIdx, 2);
    TKX_grpDrawStringByUTF8(nullptr, 0, 60, wide.c_str(), 0, &gc);
    // The third string first has the two waiting ones drawn and then starts the strip afresh, so
    // it is the only one queued and the position is its width.
    EXPECT_EQ(g_curFontIdx, 1);
    EXPECT_EQ(g_curPosX, widthOf(wide.c_str()));
    TKX_grpEnd();
    TKX_grpBegin();
    // Empty strings use no columns but one entry each, so this reaches the limit of 256 entries
    // while the strip still has room.
    for (int i = 0; i < 256; ++i) TKX_grpDrawStringByUTF8(nullptr, 0, 20, "", 0, &gc);
    EXPECT_EQ(g_curFontIdx, 256);
    TKX_grpDrawStringByUTF8(nullptr, 0, 20, "", 0, &gc);
    EXPECT_EQ(g_curFontIdx, 1);
    // However long the string, the width answered stops at 512.
    EXPECT_EQ(TKX_grpGetStringWidthByUTF8(1, std::string(200, 'W').c_str(), 0), 512);
}

TEST_F(Graphics, TextLandsAboveWhatIsDrawnAfterItWithItsBottomAtY) {
    TK_grpSetContext(&gc, kGrpKeyFont, 1);
    TK_grpSetContext(&gc, kGrpKeyColor, 0xFFFF00);
    TKX_grpDrawStringByUTF8(nullptr, 100, 50, "Velmor 剑", 0, &gc);
    const int width = TKX_grpGetStringWidthByUTF8(1, "Velmor 剑", 0);
    // Text is held back until the frame ends, so this later fill is painted first and cannot cover
    // it.
    fill(0, 0, 480, 320, 0x0000FF);  // drawn later, yet below the text
    const auto rgb = picture();
    // The background has no red and the text is yellow, so any pixel with strong red belongs to a
    // glyph. The loop finds the box around all of them.
    int lit = 0, top = 320, bottom = -1, left = 480, right = -1;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if (at(rgb, x, y).r > 128) {
                ++lit;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_GT(lit, 40);
    // The font is 14 high, and two more rows are allowed above it. The y given is the bottom edge
    // and is itself never lit, so the last row is at most 49.
    EXPECT_GE(top, 50 - 16);
    EXPECT_LT(bottom, 50);
    EXPECT_GE(left, 99);
    EXPECT_LE(right, 100 + width);
    EXPECT_EQ(at(rgb, 300, 300), (Rgb{0, 0, 254}));
    EXPECT_EQ(TK_grpGetFontHeight(1), 14);
    EXPECT_EQ(TK_grpGetFontHeight(2), 13);
    EXPECT_EQ(TK_grpGetFontHeight(3), 11);
    EXPECT_EQ(TK_grpGetFontHeight(4), kGrpBadFont);
    // The MC call has its own answer for font 3: 12, where the TK call says 11.
    EXPECT_EQ(MC_grpGetFontHeight(3), 12);
}

TEST_F(Graphics, FrameBracketsAreIdempotentAndBalanced) {
    const int depth = pactAttribDepth();
    TKX_grpBegin();
    // SetUp has already begun the frame, so this second begin must not push the state again.
    EXPECT_EQ(pactAttribDepth(), depth);
    TKX_grpEnd();
    TKX_grpEnd();
    EXPECT_EQ(g_chkMatrix, 0);
    // The second end finds nothing open. Popping once more would upset the depth for every later
    // frame.
    EXPECT_EQ(pactAttribDepth(), 0);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The frame is opened again because the fixture expects to be inside one.
    TKX_grpBegin();
    EXPECT_EQ(g_chkMatrix, 1);

    TK_grpFlushLcd();
    // The fixture is the game's view while a test runs, so the flush arrives in its flushLCD() and
    // is counted there. The text field calls below reach it the same way.
    EXPECT_EQ(presents, 1);

    textFieldOpen(3);
    EXPECT_EQ(openedKind, 3);
    EXPECT_STREQ(textFieldGetText(), "typed");
    EXPECT_EQ(textFieldGetLength(), 5);
    textFieldClose();
    EXPECT_EQ(openedKind, -1);

    GrpDisplayInfo info{};
    // Success is 1 here, not 0 as with the image calls, and a null first argument is accepted.
    EXPECT_EQ(MC_grpGetDisplayInfo(nullptr, &info), 1);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.sixthWord, 1);
    // Green sits in bits 8 to 15, the same place as in colours such as 0x00FF00.
    EXPECT_EQ(info.greenMask, 0xFF00);
}

}  // namespace
