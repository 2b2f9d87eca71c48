/*
 * Draws system-font text by way of one shared alpha strip. __utilMakeString renders each string to
 * the right of the one before and stores its texture corners, screen corners and context under the
 * same index. __utilFontOut uploads the strip once, draws the strings in the order they were
 * queued and empties it. The strip must be created before text is queued, and whatever should
 * cover the text must be drawn after a flush.
 */
#include "platform/text.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/font.h"
#include "host/gl_state.h"
#include "platform/grp_common.h"
#include "platform/pact.h"

uint8_t* g_letterDataID = nullptr;
GlyphSurface g_cgContext;
// The first free column of the strip.
int g_curPosX = 0;
// The number of strings waiting, and so also the next free index in the three arrays below.
int g_curFontIdx = 0;
std::array<GlyphQuad, kStripMaxStrings> g_fontTexList;
std::array<GlyphQuad, kStripMaxStrings> g_fontVtxList;
std::array<GrpContext, kStripMaxStrings> g_fontGC;
int g_fontSize = 13;
uint32_t g_letterTex = 0;

namespace {

constexpr GLfixed kOne = 0x10000;

host::SystemFont* font() {
    return host::SystemFont::shared();
}

std::string_view textOf(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

void emptyStrip() {
    g_curFontIdx = 0;
    g_curPosX = 0;
    if (g_letterDataID) std::memset(g_letterDataID, 0, kStripWidth * kStripHeight);
}

// Expects g_letterTex to be 0, as a new name overwrites it; __utilFontOut deletes the texture
// after each flush.
void uploadStrip() {
    pactGenTextures(1, &g_letterTex);
    pactBindTexture(GL_TEXTURE_2D, g_letterTex);
    pactTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kStripWidth, kStripHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                   g_letterDataID);
    // GL's default minifying filter needs mipmaps, and without them the texture would count as
    // incomplete. Nearest also keeps the glyph pixels sharp.
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Any other mode leaves the blend function as it was.
void applyTextBlend(int mode) {
    pactEnable(GL_BLEND);
    if (mode == kGrpBlendNormal)
        pactModeBlend(kPactBlendAlpha);
    else if (mode == kGrpBlendAdd)
        pactModeBlend(kPactBlendAdditive);
    else if (mode == kGrpBlendScreen)
        host::gl::blendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
}

void drawQueued(int index) {
    const GrpContext& context = g_fontGC[static_cast<size_t>(index)];
    __utilSetClipping(&context);
    grp::setConstantAlpha(context, 255);
    grp::setContextColor(context);
    pactTexCoordPointer(2, GL_FIXED, 0, g_fontTexList[static_cast<size_t>(index)].coords.data());
    pactVertexPointer(2, GL_FIXED, 0, g_fontVtxList[static_cast<size_t>(index)].coords.data());
    grp::pushContextMatrix(context);
    applyTextBlend(context.blendMode);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    grp::popContextMatrix(context);
}

}  // namespace

// Unknown numbers fall back to 14 pixels here, whereas TK_grpGetFontHeight answers them with
// kGrpBadFont.
int grpFontPixelSize(int font) {
    return font == 3 ? 11 : font == 2 ? 13 : 14;
}

// A second call keeps the buffer but drops strings still waiting, undrawn. emptyStrip also gives a
// new buffer its first zeros, since new[] leaves the bytes unset.
void grpCreateGlyphStrip() {
    if (!g_letterDataID) g_letterDataID = new uint8_t[kStripWidth * kStripHeight];
    g_cgContext = {g_letterDataID, kStripWidth, kStripHeight, kStripWidth};
    emptyStrip();
    g_fontSize = 13;
}

void grpDestroyGlyphStrip() {
    if (g_letterTex) pactDeleteTextures(1, &g_letterTex);
    g_letterTex = 0;
    delete[] g_letterDataID;
    g_letterDataID = nullptr;
    g_cgContext = {};
    g_curFontIdx = 0;
    g_curPosX = 0;
}

void TKX_grpDrawStringByUTF8(GrpFrameBuffer*, int x, int y, const char* text, int /*length*/,
                             const GrpContext* context) {
    __utilMakeString(x, y, text, context);
}

// Measures at the size of the given font number, while drawing uses g_fontSize; the two agree only
// when that is set to match.
int TKX_grpGetStringWidthByUTF8(int fontNumber, const char* text, int /*length*/) {
    host::SystemFont* systemFont = font();
    if (!systemFont) return 0;
    return std::min(systemFont->measure(grpFontPixelSize(fontNumber), textOf(text)).width, kStripWidth);
}

int TK_grpGetFontHeight(int fontNumber) {
    switch (fontNumber) {
    case 1: return 14;
    case 2: return 13;
    case 3: return 11;
    default: return kGrpBadFont;
    }
}

// `context` must not be null. Without a system font the string still takes a slot, with width 0.
void __utilMakeString(int x, int y, const char* text, const GrpContext* context) {
    if (!g_letterDataID) return;
    host::SystemFont* systemFont = font();
    const std::string_view line = textOf(text);
    host::TextExtent extent{0, host::SystemFont::lineHeight(g_fontSize)};
    if (systemFont) extent = systemFont->measure(g_fontSize, line);
    const int w = extent.width, h = extent.height;
    // Must come before rendering, as a flush clears the pixels and returns to column 0. At column
    // 500 a string 20 wide would end at 520, beyond 512, so the waiting ones are drawn first.
    if (g_curPosX + w > kStripWidth || g_curFontIdx >= kStripMaxStrings) __utilFontOut();

    // The strip's last row is the text's top row, as the texture coordinates below read it.
    if (systemFont)
        systemFont->render(g_fontSize, line, g_cgContext.pixels, g_cgContext.width, g_cgContext.height,
                           g_cgContext.bytesPerRow, g_curPosX, 0, true);
    x += context->offsetX;
    y += context->offsetY;
    const auto u = [](int column) { return static_cast<GLfixed>(int64_t{column} * kOne / kStripWidth); };
    // Column 128 gives 128 * 65536 / 512 = 16384, a quarter of the strip. A text 13 high spans t
    // from 65536 down to 65536 - 13 * 2048 = 38912.
    const GLfixed u0 = u(g_curPosX), u1 = u(g_curPosX + w);
    const GLfixed tTop = kOne, tBottom = kOne - h * (kOne / kStripHeight);
    using grp::toFixed;
    const auto slot = static_cast<size_t>(g_curFontIdx);
    g_fontTexList[slot].coords = {u0, tTop, u0, tBottom, u1, tTop, u1, tBottom};
    g_fontVtxList[slot].coords = {toFixed(x),     toFixed(y - h), toFixed(x),     toFixed(y),
                                  toFixed(x + w), toFixed(y - h), toFixed(x + w), toFixed(y)};
    // A copy, so the caller may change or drop its context before the flush.
    g_fontGC[slot] = *context;
    g_curPosX += w;
    ++g_curFontIdx;
}

void __utilFontOut() {
    if (g_curFontIdx == 0) {
        emptyStrip();
        return;
    }
    pactPushAttrib();
    uploadStrip();
    pactEnable(GL_BLEND);
    pactModeBlend(kPactBlendAlpha);
    pactEnable(GL_TEXTURE_2D);
    host::gl::setClientState(GL_TEXTURE_COORD_ARRAY, true);
    for (int index = 0; index < g_curFontIdx; ++index) drawQueued(index);
    pactDeleteTextures(1, &g_letterTex);
    g_letterTex = 0;
    pactPopAttrib();
    emptyStrip();
}
