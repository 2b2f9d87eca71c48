#pragma once

// System-font text. Strings are queued into one grey glyph strip and drawn together, so text
// lands above everything drawn before the next flush (`TKX_grpEnd`, a screen copy into an
// off-screen buffer, or a full strip).

#include <array>
#include <cstdint>

#include "platform/graphics.h"

inline constexpr int kStripWidth = 512;
inline constexpr int kStripHeight = 32;
inline constexpr int kStripMaxStrings = 256;

/// A grey drawing surface over the strip's bytes; text is drawn into it in white.
struct GlyphSurface {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

/// Four corners of one queued string, in the order of a triangle strip, 16.16 fixed point.
struct GlyphQuad {
    std::array<int32_t, 8> coords;
};

extern uint8_t* g_letterDataID;  // kStripWidth x kStripHeight bytes, row 0 the bottom
extern GlyphSurface g_cgContext;
extern int g_curPosX;
extern int g_curFontIdx;
extern std::array<GlyphQuad, kStripMaxStrings> g_fontTexList;
extern std::array<GlyphQuad, kStripMaxStrings> g_fontVtxList;
extern std::array<GrpContext, kStripMaxStrings> g_fontGC;
extern int g_fontSize;  // pixel size of the next string: 11, 13 or 14
extern uint32_t g_letterTex;

/// The system-font size in pixels of a font number.
int grpFontPixelSize(int font);

/// Makes the empty strip (size 13); `TKX_WIPI_Initialize` calls it.
void grpCreateGlyphStrip();
/// Deletes the strip's texture and pixels.
void grpDestroyGlyphStrip();

/// Queues text with its bottom edge at y; `length` is not used (the text ends at its NUL).
void TKX_grpDrawStringByUTF8(GrpFrameBuffer* destination, int x, int y, const char* text, int length,
                             const GrpContext* context);
/// Width in pixels in the system font of that number, at most 512.
int TKX_grpGetStringWidthByUTF8(int font, const char* text, int length);
/// 14 for 1, 13 for 2, 11 for 3, -12 for any other number.
int TK_grpGetFontHeight(int font);

/// Queues one string (the work of `TKX_grpDrawStringByUTF8`).
void __utilMakeString(int x, int y, const char* text, const GrpContext* context);
/// Draws the pending strings and empties the strip.
void __utilFontOut();
