#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "runtime/byte_stream.h"

// The drawing state the game works with: the screen and a saved copy of it, the clip, the current
// colour, the game font, and the colour table built from the palette of "font.bar".

inline constexpr int kPaletteEntries = 256;
inline constexpr int kBrightnessLevels = 7;
/// The level that holds the palette as stored; lower levels are lighter, higher darker.
inline constexpr int kNormalBrightness = 3;
inline constexpr int kFontDataSize = 37474;
inline constexpr int kFontFileSize = 21455;
/// Where the palette lies in the unpacked "font.bar": 256 entries of blue, green, red, spare.
inline constexpr int kFontPaletteOffset = 4700;

/// Palette indices the code draws with.
enum PaletteColor : int {
    kColorWhite = 0,
    kColorBlack = 3,
};

/// Font numbers of the platform, and the types SetFont takes.
enum GameFont : int {
    kFontLarge = 1,   // 14 pixels
    kFontMedium = 2,  // 13 pixels
    kFontSmall = 3,   // 11 pixels
};

enum FontAlign : int {
    kAlignLeft = 0,    // x is the left edge
    kAlignCenter = 1,  // x is the centre
    kAlignRight = 2,   // x is the right edge
};

struct HwColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    bool operator==(const HwColor&) const = default;
    /// As the colour key of a graphics context: 0xRRGGBB.
    int32_t rgb() const { return red << 16 | green << 8 | blue; }
};

using ColorTable = std::array<std::array<HwColor, kPaletteEntries>, kBrightnessLevels>;

extern GrpFrameBuffer* WV_pLBuffer;
extern GrpFrameBuffer* WV_pBBuffer;
extern int swWidth;
extern int swHeight;
extern int WV_nBPP;
extern GrpContext WV_pGC;
extern GrpContext g_fontGameGC;

/// The clip: first pixel inside, first pixel outside.
extern int WV_nClipMinX;
extern int WV_nClipMinY;
extern int WV_nClipMaxX;
extern int WV_nClipMaxY;

extern ColorTable WV_pHWGVMPal;
extern int WV_nGamma;
extern HwColor WV_nHwColor;
extern int WV_nFontType;
extern int WV_nFontFColorIndex;
extern int WV_nFontBColorIndex;
extern int WV_nFontAlign;

/// Set by the life cycle while the game is in the background; Flush then presents nothing.
extern bool WV_bSuspended;

/// Takes the screen, makes the saved copy and builds the colour table from "font.bar". 1, or 0 when
/// the palette cannot be read.
int WV_initializeScreenBuffer();
/// The same with the bytes of "font.bar" already in memory.
int WV_initializeScreenBufferFrom(ByteView fontBar);
void WV_releaseScreenBuffer();
/// Every drawing state back to its start; for a new game in the same process.
void WV_resetScreenState();

/// Builds the seven brightness levels from the unpacked font data.
void WV_buildColorTable(ByteView fontData);
/// One channel at a brightness level.
int WV_brighten(int value, int level);
/// Palette entry `index` (taken modulo 256) at the current level.
HwColor WV_paletteColor(int index);

/// WV_pGC reset, with the current clip.
void WV_InitContext();
/// The same, coloured with WV_nHwColor.
void WV_InitContextWithCurrentColor();

/// Inclusive corners, cut to the screen.
void SetClip(int x1, int y1, int x2, int y2);
void ResetClip();

void SetColor(int index);
void SetColorRGB(int r, int g, int b);
/// Nothing changes the brightness level; this answers its argument.
int SetGamma(int level);

/// Ends a frame: resets the renderer's frame state and presents, unless the game is suspended.
void Flush();

/// Copies the screen into WV_pBBuffer, and back.
void SaveLCD();
void RestoreLCD();
/// Fills the screen black and draws the saved copy moved by (dx, dy): the screen shakes.
void WavelLCD(int ignored, int dx, int dy);
