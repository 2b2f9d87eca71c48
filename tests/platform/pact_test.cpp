/*
 * Makes pact calls and then compares two views of the result: the layer's own record in
 * g_pactState and the state GL reports. The arithmetic tests run without the GL fixture, while the
 * others use it, and one also reads drawn pixels. A draw can be held back, so the test that asks
 * GL for its colour after drawing syncs first. Tests that need an empty attribute stack leave the
 * group with TKX_grpEnd and enter it again with TKX_grpBegin before they finish.
 */
#include "platform/pact.h"

#include "gl_fixture.h"
#include "host/gl_state.h"

namespace {

using gl_testing::GlTest;
using gl_testing::Rgb;

TEST(PactArithmetic, SineFromTheQuarterTable) {
    struct Case {
        int angle;
        GLfixed sine;
    };
    // A full turn is 65536 units and results are 16.16 fixed point, so 8192 is 45 degrees and
    // gives 0.7071 * 65536 = 46341. Angles past a turn or below zero wrap: -16384 equals 49152.
    for (const Case& c :
         {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{8192, 46341}, Case{16384, 0x10000},
          Case{16384 + 65536, 0x10000}, Case{32768, 0}, Case{49152, -0x10000}, Case{65536, 0},
          Case{24576, 46341}, Case{40960, -46341}, Case{57344, -46341}, Case{-16384, -0x10000}}) {
        EXPECT_EQ(pactSin16(c.angle), c.sine) << "angle " << c.angle;
    }
    EXPECT_EQ(g_st3600[2048], 46341);
    EXPECT_EQ(g_st3600[4095], 65535);
    // One table entry covers four angle units, which is why angles 1 and 3 above still give 0 and
    // angle 4 is the first to reach entry 1. The last entry is 65535, so the exact quarter turn
    // has to yield one more than the table holds.
    EXPECT_EQ(pactSin16(4), g_st3600[1]);
    EXPECT_EQ(pactSin16(16384 - 4), g_st3600[4095]);
}

TEST(PactArithmetic, SquareRootRoundsDown) {
    struct Case {
        uint64_t value;
        uint32_t root;
    };
    // The values around 2^32 catch rounding up: 65536 squared is 2^32, so one less must give
    // 65535. For the largest input a plain double would round to 2^64 and give a root that does
    // not fit in 32 bits.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{1ull << 32, 65536},
          Case{(1ull << 32) - 1, 65535}, Case{~0ull, 0xFFFFFFFFu}, Case{1ull << 62, 1u << 31}}) {
        EXPECT_EQ(pactSqrtx(c.value), c.root) << c.value;
    }
}

class Pact : public GlTest {};

TEST_F(Pact, ColourBookkeeping) {
    pactColor4x(0x10000, 0, 0, 0x8000);
    // The face colour is packed as 5-6-5 bits, so full red fills the top five. Alpha is kept in
    // the range 0 to 31, and half of 31 is cut down to 15.
    EXPECT_EQ(g_pactState.faceColor, 0xF800);
    EXPECT_EQ(g_pactState.alpha, 15);
    pactColor4x(0, 0x10000, 0x10000, 0x10000);
    // Full green and full blue together: 0x07E0 | 0x001F.
    EXPECT_EQ(g_pactState.faceColor, 0x07FF);
    EXPECT_EQ(g_pactState.alpha, 31);
    GLfixed color[4] = {};
    glGetFixedv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[1], 0x10000);
}

TEST_F(Pact, ShadeModelsAndBlendModesInTheAttributeWord) {
    pactShadeModel(GL_FLAT);
    EXPECT_EQ(g_pactState.attributes & PactAttr::kShadeMask, PactAttr::kFlatShade);
    pactShadeModel(kPactToonShade);
    EXPECT_EQ(g_pactState.attributes & PactAttr::kShadeMask, PactAttr::kToonShade);
    GLint model = 0;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_FLAT);  // the toon model has no GL side
    // An unknown model clears the shade bits in the record but leaves GL with the flat model set
    // earlier.
    pactShadeModel(0x1234);
    EXPECT_EQ(g_pactState.attributes & PactAttr::kShadeMask, 0u);
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_FLAT);

    pactModeBlend(kPactBlendAdditive);
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(destination, GL_ONE);
    pactModeBlend(kPactBlendAlphaToo);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    // The number still goes into the attribute word, while GL keeps the function of the mode
    // before it.
    pactModeBlend(3);  // no function of its own
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(g_pactState.attributes & PactAttr::kBlendModeMask, 3u);

    pactEnable(kPactConstantAlpha);
    EXPECT_TRUE(g_pactState.attributes & PactAttr::kConstantAlpha);
    pactEnable(GL_CULL_FACE);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    pactDisable(GL_CULL_FACE);
    pactEnableClientState(GL_COLOR_ARRAY);
    EXPECT_TRUE(g_pactState.attributes & PactAttr::kColorArray);
    pactDisableClientState(GL_COLOR_ARRAY);
    EXPECT_FALSE(g_pactState.attributes & PactAttr::kColorArray);
}

TEST_F(Pact, AttributeStackIgnoresOverflowAndUnderflow) {
    // The underflow check needs depth 0, which is reached only once the group is closed.
    TKX_grpEnd();
    ASSERT_EQ(pactAttribDepth(), 0);
    pactPopAttrib();  // at depth 0: nothing changes
    pactEnable(GL_BLEND);
    for (int i = 0; i < kPactStackDepth; ++i) pactPushAttrib();
    EXPECT_EQ(pactAttribDepth(), kPactStackDepth);
    // Changing the state while the stack is full exposes a push that overwrites the top: the pop
    // would then bring back blending off.
    pactDisable(GL_BLEND);
    pactPushAttrib();  // the 257th is ignored
    EXPECT_EQ(pactAttribDepth(), kPactStackDepth);
    pactPopAttrib();  // restores the 256th, pushed with blending on
    EXPECT_TRUE(g_pactState.attributes & PactAttr::kBlend);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    while (pactAttribDepth() > 0) pactPopAttrib();

    // The bound texture comes back only as the renderer's record, not as a GL binding.
    GLuint textures[2];
    glGenTextures(2, textures);
    pactBindTexture(GL_TEXTURE_2D, textures[0]);
    pactColor4x(0x10000, 0x8000, 0, 0x10000);
    pactPushAttrib();
    pactBindTexture(GL_TEXTURE_2D, textures[1]);
    pactColor4x(0, 0, 0, 0);
    pactPopAttrib();
    EXPECT_EQ(g_curTexID, textures[0]);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), textures[1]);
    GLfixed color[4] = {};
    glGetFixedv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[1], 0x8000);
    glDeleteTextures(2, textures);
    TKX_grpBegin();
}

TEST_F(Pact, PolygonCountsByMode) {
    struct Case {
        GLenum mode;
        int first, count, polygons;
    };
    static const GLfixed points[16] = {};
    pactVertexPointer(2, GL_FIXED, 0, points);
    pactTexCoordPointer(2, GL_FIXED, 0, points);
    // Counts are whole primitives: a strip of 4 gives 4 - 2 = 2 triangles, 5 line points give 2
    // lines, 7 triangle points give 2. A loop of 2 points counts once, not twice. For points the
    // first index is subtracted, 4 - 1 = 3, and fans add nothing.
    for (const Case& c :
         {Case{GL_TRIANGLE_STRIP, 0, 4, 2}, Case{GL_LINES, 0, 5, 2}, Case{GL_LINE_LOOP, 0, 2, 1},
          Case{GL_LINE_LOOP, 0, 4, 4}, Case{GL_LINE_STRIP, 0, 5, 4}, Case{GL_TRIANGLES, 0, 7, 2},
          Case{GL_POINTS, 1, 4, 3}, Case{GL_TRIANGLE_FAN, 0, 6, 0}}) {
        // Starts the polygon total again, so each case sees its own count and not a running sum.
        pactFlush();
        pactDrawArrays(c.mode, c.first, c.count);
        EXPECT_EQ(g_totalPolygon, c.polygons) << "mode " << c.mode;
    }
}

TEST_F(Pact, BlendingWithoutConstantAlphaDrawsOpaqueColour) {
    static const GLfixed square[8] = {0, 0, 0, 10 << 16, 10 << 16, 0, 10 << 16, 10 << 16};
    pactDisable(GL_TEXTURE_2D);
    pactEnable(GL_BLEND);
    pactModeBlend(kPactBlendAlpha);
    pactDisable(kPactConstantAlpha);
    pactColor4x(0xFF00, 0xFF00, 0xFF00, 0x8000);
    pactVertexPointer(2, GL_FIXED, 0, square);
    pactTexCoordPointer(2, GL_FIXED, 0, square);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    GLfixed color[4] = {};
    host::gl::sync();  // the draw waits for one of another state; GL holds the asked state after it
    glGetFixedv(GL_CURRENT_COLOR, color);
    // The draw went out opaque, yet the colour GL holds afterwards still has the alpha that was
    // asked for.
    EXPECT_EQ(color[3], 0x8000);
    const Rgb drawn = pixel(5, 5);
    // 0xFF00 / 0x10000 * 255 is 254, so the colour arrives unmixed although blending is on and
    // alpha is one half.
    EXPECT_EQ(drawn, (Rgb{254, 254, 254}));

    // With the constant-alpha option the same colour goes half way.
    pactEnable(kPactConstantAlpha);
    pactColor4x(0xFF00, 0xFF00, 0xFF00, 0x8000);
    // Lies 20 pixels to the right of the first square, so the blend mixes with the background and
    // not with the earlier drawing.
    static const GLfixed other[8] = {20 << 16, 0, 20 << 16, 10 << 16, 30 << 16, 0, 30 << 16, 10 << 16};
    pactVertexPointer(2, GL_FIXED, 0, other);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Half of 254 over black is 127; the margin of 2 allows for rounding in the blend.
    EXPECT_NEAR(pixel(25, 5).r, 127, 2);
}

TEST_F(Pact, TwoDimensionalDrawingIsBalanced) {
    TKX_grpEnd();
    // The depths before the 2D section are the reference, so the test does not rely on how many
    // matrices are already stacked.
    GLint projectionDepth = 0, modelDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelDepth);
    pact2DBegin();
    EXPECT_EQ(pactAttribDepth(), 1);
    EXPECT_TRUE(g_pactState.attributes & PactAttr::kOrthoSet);
    pact2DEnd();
    GLint after = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &after);
    EXPECT_EQ(after, projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, modelDepth);
    EXPECT_EQ(pactAttribDepth(), 0);
    // Half of the 320 by 480 screen, which must be in force again after the 2D section ends.
    EXPECT_EQ(g_pactState.viewport.halfWidth, 160);
    EXPECT_EQ(g_pactState.viewport.halfHeight, 240);
    EXPECT_EQ(pactInitialize(nullptr, 320, 480, 0), -1);
    TKX_grpBegin();
}

}  // namespace
