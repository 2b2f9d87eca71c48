/*
 * Sets up the screen, an off-screen copy of it and the table of palette colours at each brightness
 * level, and keeps the clip and colour that drawing uses. Setup must come first, because it reads
 * the screen size the clip and the copies depend on. SetClip and the colour setters change only
 * the stored values; these reach WV_pGC when one of the WV_InitContext functions is called.
 * SaveLCD fills the copy that RestoreLCD and WavelLCD draw from.
 */
#include "runtime/screen.h"

#include <algorithm>
#include <vector>

#include "platform/pact.h"
#include "runtime/lzss.h"

GrpFrameBuffer* WV_pLBuffer = nullptr;
GrpFrameBuffer* WV_pBBuffer = nullptr;
int swWidth = 480;
int swHeight = 320;
int WV_nBPP = 4;
GrpContext WV_pGC;
GrpContext g_fontGameGC;

int WV_nClipMinX = 0;
int WV_nClipMinY = 0;
int WV_nClipMaxX = 480;
int WV_nClipMaxY = 320;

ColorTable WV_pHWGVMPal;
int WV_nGamma = kNormalBrightness;
HwColor WV_nHwColor;
int WV_nFontType = kFontMedium;
int WV_nFontFColorIndex = 0;
int WV_nFontBColorIndex = 0;
int WV_nFontAlign = kAlignLeft;
bool WV_bSuspended = false;

namespace {

constexpr int kSavedScreenSize = 512;

void setClipKey(GrpContext& context) {
    const int clip[4] = {WV_nClipMinX, WV_nClipMinY, WV_nClipMaxX, WV_nClipMaxY};
    TK_grpSetContext(&context, kGrpKeyClip, clip);
}

void clipToScreen() {
    WV_nClipMinX = WV_nClipMinY = 0;
    WV_nClipMaxX = swWidth;
    WV_nClipMaxY = swHeight;
}

/// A plain context for the screen copies.
GrpContext& resetGC() {
    TK_grpInitContext(&WV_pGC);
    return WV_pGC;
}

}  // namespace

// Each level moves the channel a quarter of the way towards 255 or 0. A value of 100 becomes 177
// at level 1, stays 100 at level 3 and becomes 50 at level 5.
int WV_brighten(int value, int level) {
    if (level < kNormalBrightness) return value + (255 - value) * (kNormalBrightness - level) / 4;
    return value - (level - kNormalBrightness) * value / 4;
}

void WV_buildColorTable(ByteView fontData) {
    for (int level = 0; level < kBrightnessLevels; ++level) {
        for (int j = 0; j < kPaletteEntries; ++j) {
            ByteReader entry(fontData, static_cast<size_t>(kFontPaletteOffset + 4 * j));
            // The declarations run from left to right, which matches the stored order of blue,
            // green and red. Entry 2 starts at byte 4708.
            const int blue = entry.byte(), green = entry.byte(), red = entry.byte();
            WV_pHWGVMPal[level][j] = {.red = static_cast<uint8_t>(WV_brighten(red, level)),
                                      .green = static_cast<uint8_t>(WV_brighten(green, level)),
                                      .blue = static_cast<uint8_t>(WV_brighten(blue, level))};
        }
    }
}

HwColor WV_paletteColor(int index) {
    // The game may ask for colour -1; the table has only 256 entries a level.
    return WV_pHWGVMPal[std::clamp(WV_nGamma, 0, kBrightnessLevels - 1)][index & 0xFF];
}

int WV_initializeScreenBufferFrom(ByteView fontBar) {
    WV_pLBuffer = TK_grpGetScreenFrameBuffer();
    GrpDisplayInfo info{};
    MC_grpGetDisplayInfo(WV_pLBuffer, &info);
    WV_nBPP = info.bitsPerPixel / 8;
    swWidth = TK_GRP_GET_FRAME_BUFFER_WIDTH(WV_pLBuffer);
    swHeight = TK_GRP_GET_FRAME_BUFFER_HEIGHT(WV_pLBuffer);
    // Needs the screen size just read, and must come before WV_InitContext, which copies the clip
    // into the context.
    clipToScreen();

    if (WV_pBBuffer) TK_grpDestroyOffScreenFrameBuffer(WV_pBBuffer);
    WV_pBBuffer = TK_grpCreateOffScreenFrameBuffer(kSavedScreenSize, kSavedScreenSize);
    WV_InitContext();
    TK_grpInitContext(&g_fontGameGC);

    std::vector<uint8_t> fontData(kFontDataSize);
    const size_t unpacked = WV_readResourceLzss(fontBar, 0, fontData);
    // The palette ends at byte 5724, so a shorter result cannot fill the table. The screen and the
    // saved copy are already in place when 0 is returned.
    if (unpacked < static_cast<size_t>(kFontPaletteOffset + 4 * kPaletteEntries)) return 0;
    WV_buildColorTable(fontData);
    WV_nGamma = kNormalBrightness;
    WV_nFontType = kFontMedium;
    return 1;
}

void WV_releaseScreenBuffer() {
    if (WV_pBBuffer) TK_grpDestroyOffScreenFrameBuffer(WV_pBBuffer);
    WV_pBBuffer = nullptr;
    WV_pHWGVMPal = {};
}

void WV_resetScreenState() {
    WV_releaseScreenBuffer();
    WV_pLBuffer = nullptr;
    swWidth = 480;
    swHeight = 320;
    WV_nBPP = 4;
    WV_pGC = {};
    g_fontGameGC = {};
    // Uses swWidth and swHeight, so it follows their reset.
    clipToScreen();
    WV_nGamma = kNormalBrightness;
    WV_nHwColor = {};
    WV_nFontType = kFontMedium;
    WV_nFontFColorIndex = WV_nFontBColorIndex = 0;
    WV_nFontAlign = kAlignLeft;
    WV_bSuspended = false;
}

void WV_InitContext() {
    TK_grpInitContext(&WV_pGC);
    setClipKey(WV_pGC);
}

void WV_InitContextWithCurrentColor() {
    WV_InitContext();
    TK_grpSetContext(&WV_pGC, kGrpKeyColor, WV_nHwColor.rgb());
}

// The corners are inclusive but the stored maximum is exclusive: SetClip(10, 10, 19, 19) stores 10
// and 20, ten pixels each way. On a 480-pixel screen, x from 500 to 600 gives 480 and 480, an
// empty clip.
void SetClip(int x1, int y1, int x2, int y2) {
    // Kept inside the screen and never inverted, so an empty clip stays empty and harmless.
    WV_nClipMinX = std::clamp(x1, 0, swWidth);
    WV_nClipMinY = std::clamp(y1, 0, swHeight);
    WV_nClipMaxX = std::clamp(x2 + 1, WV_nClipMinX, swWidth);
    WV_nClipMaxY = std::clamp(y2 + 1, WV_nClipMinY, swHeight);
}

void ResetClip() {
    clipToScreen();
    WV_InitContext();
}

// The colour is looked up at the brightness level of this moment, so a later change of level does
// not affect it.
void SetColor(int index) {
    WV_nHwColor = WV_paletteColor(index);
}

void SetColorRGB(int r, int g, int b) {
    const auto channel = [](int v) {
        return static_cast<uint8_t>(WV_brighten(std::clamp(v, 0, 255), WV_nGamma));
    };
    WV_nHwColor = {.red = channel(r), .green = channel(g), .blue = channel(b)};
}

int SetGamma(int level) {
    return level;
}

void Flush() {
    // While suspended, the renderer's frame state is not reset either.
    if (WV_bSuspended) return;
    pactFlush();
    TK_grpFlushLcd();
}

void SaveLCD() {
    // resetGC leaves the game's clip out, so the whole screen is copied. It also resets WV_pGC, so
    // drawing afterwards needs WV_InitContext again.
    TK_grpCopyFrameBuffer(WV_pBBuffer, 0, 0, swWidth, swHeight, WV_pLBuffer, 0, 0, &resetGC());
}

void RestoreLCD() {
    TK_grpCopyFrameBuffer(WV_pLBuffer, 0, 0, swWidth, swHeight, WV_pBBuffer, 0, 0, &resetGC());
}

void WavelLCD(int, int dx, int dy) {
    GrpContext& context = resetGC();
    // The moved copy leaves a strip uncovered, which this fill turns black: with dx 4 it is
    // columns 0 to 3. The second resetGC clears the fill colour from the same context before the
    // copy.
    TK_grpSetContext(&context, kGrpKeyColor, WV_paletteColor(kColorBlack).rgb());
    TK_grpFillRect(WV_pLBuffer, 0, 0, swWidth, swHeight, &context);
    TK_grpCopyFrameBuffer(WV_pLBuffer, dx, dy, swWidth, swHeight, WV_pBBuffer, 0, 0, &resetGC());
}
