/*
 * Draws shapes and text into WV_pLBuffer. Shape calls first rebuild WV_pGC, then change what they
 * need in it and hand it to the platform. Text calls copy the media text, measure it, shift x by
 * the alignment and pass it to queueText, each with a different context: the shared game font
 * context, the caller's, or a fresh one. The font setters only store values in shared variables,
 * which later text calls read, so they must run before the text they are meant for.
 */
#include "runtime/draw.h"

#include <cstdint>
#include <string>

#include "platform/text.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"

namespace {

constexpr int kTextBaseline = 16;       // DrawStr's y is near the top; the platform takes the bottom
constexpr int kPlainTextBaseline = 13;  // the same for DrawString's medium font
constexpr int kAlphaOfLevel[] = {255, 191, 127, 63, 0};

// Makes a copy of its own, so that c_str() ends in a zero byte for the platform calls.
std::string textOf(MediaHandle text) {
    return std::string(WV_mediaText(text));
}

// Turns an anchor into the left edge of the text. With x 100 and width 5, right alignment gives 95
// and centre gives 98, as the half is rounded down. An unknown alignment counts as left.
int alignedX(int x, int width, int align) {
    if (align == kAlignRight) return x - width;
    if (align == kAlignCenter) return x - (width >> 1);
    return x;
}

int widthIn(int font, const std::string& text) {
    return TKX_grpGetStringWidthByUTF8(font, text.c_str(), static_cast<int>(text.size()));
}

void queueText(int x, int y, const std::string& text, const GrpContext* context) {
    if (text.empty()) return;
    TKX_grpDrawStringByUTF8(WV_pLBuffer, x, y, text.c_str(), static_cast<int>(text.size()), context);
}

// Uses WV_pGC as it stands, so the caller must have set the colour and clip. FillEllipse does that
// once for all its rows.
void drawHorizontal(int x1, int x2, int y) {
    TK_grpDrawLine(WV_pLBuffer, x1, y, x2, y, &WV_pGC);
}

}  // namespace

void WV_order(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

void DrawLine(int x1, int y1, int x2, int y2) {
    WV_InitContextWithCurrentColor();
    TK_grpDrawLine(WV_pLBuffer, x1, y1, x2, y2, &WV_pGC);
}

void DrawHLine(int x1, int x2, int y) {
    DrawLine(x1, y, x2, y);
}
void DrawVLine(int x, int y1, int y2) {
    DrawLine(x, y1, x, y2);
}

void DrawRect(int x1, int y1, int x2, int y2) {
    WV_order(x1, x2);
    WV_order(y1, y2);
    WV_InitContextWithCurrentColor();
    TK_grpDrawRect(WV_pLBuffer, x1, y1, x2 - x1, y2 - y1, &WV_pGC);
}

void FillRectEx(int x1, int y1, int x2, int y2, int level) {
    WV_order(x1, x2);
    WV_order(y1, y2);
    WV_InitContextWithCurrentColor();
    // Checked before the table is indexed; a level outside 0-4 falls back to alpha 255.
    const bool known = level >= 0 && level < static_cast<int>(std::size(kAlphaOfLevel));
    TK_grpSetContext(&WV_pGC, kGrpKeyAlpha, known ? kAlphaOfLevel[level] : 255);
    // The 1 is added because both corners belong to the rectangle: 10 to 14 is 5 pixels wide.
    TK_grpFillRect(WV_pLBuffer, x1, y1, x2 - x1 + 1, y2 - y1 + 1, &WV_pGC);
    // Puts full alpha back, so that a later user of WV_pGC does not inherit the transparency.
    TK_grpSetContext(&WV_pGC, kGrpKeyAlpha, 255);
}

void FillRect(int x1, int y1, int x2, int y2) {
    FillRectEx(x1, y1, x2, y2, 0);
}

// Draws the middle row, then works outwards, using err to decide whether to move a row away,
// narrow the row, or both. With rx 2 and ry 1, err starts at 2: the first pass moves one row out,
// err falls to -6, and the row narrows to cx - 1 to cx + 1. The second pass only narrows, x
// reaches 0 and the loop ends. With rx 0 only the centre point is drawn.
void FillEllipse(int cx, int cy, int rx, int ry) {
    WV_InitContextWithCurrentColor();
    drawHorizontal(cx - rx, cx + rx, cy);
    int left = cx - rx, right = cx + rx, down = cy, up = cy, x = rx;
    // Squares of the radii outgrow 32 bits long before the screen does.
    const int64_t rx2 = int64_t{rx} * rx, ry2 = int64_t{ry} * ry;
    int64_t dy = 0, err = rx * ry2, dx = 2 * err;
    while (x > 0) {
        if (err > 0) {
            ++down;
            --up;
            dy += 2 * rx2;
            err -= dy;
        }
        if (err <= 0) {
            --x;
            ++left;
            --right;
            dx -= 2 * ry2;
            err += dx;
        }
        drawHorizontal(left, right, down);
        drawHorizontal(left, right, up);
    }
}

void Clear(int index) {
    WV_InitContext();
    // Sets the palette colour in the context alone, so the current drawing colour stays as it was
    // for the next primitive.
    TK_grpSetContext(&WV_pGC, kGrpKeyColor, WV_paletteColor(index).rgb());
    TK_grpFillRect(WV_pLBuffer, WV_nClipMinX, WV_nClipMinY, WV_nClipMaxX - WV_nClipMinX,
                   WV_nClipMaxY - WV_nClipMinY, &WV_pGC);
}

void ClearWhite() {
    Clear(kColorWhite);
}

void SetFont(int type) {
    // Type 3 is large and 5 is small; every other number gives the medium font.
    WV_nFontType = type == 3 ? kFontLarge : type == 5 ? kFontSmall : kFontMedium;
}

void SetFontColor(int foreground, int background) {
    // Both are palette indexes. The text calls here use only the foreground.
    WV_nFontFColorIndex = foreground;
    WV_nFontBColorIndex = background;
}

void GetFontColor(int* foreground, int* background) {
    if (foreground) *foreground = WV_nFontFColorIndex;
    if (background) *background = WV_nFontBColorIndex;
}

void SetFontAlign(int align) {
    // Stored unchecked, unlike in setAlign; alignedX treats a value it does not know as left.
    WV_nFontAlign = align;
}
int GetFontAlign() {
    return WV_nFontAlign;
}

void setAlign(int align) {
    if (align == kAlignLeft || align == kAlignCenter || align == kAlignRight) WV_nFontAlign = align;
}

void SetFontType(int type, int foreground, int background, int align) {
    SetFont(type);
    SetFontColor(foreground, background);
    SetFontAlign(align);
}

int GetFontHeight() {
    return TK_grpGetFontHeight(WV_nFontType);
}

int GetStrWidth(MediaHandle text) {
    return widthIn(WV_nFontType, textOf(text));
}

void DrawStr(int x, int y, MediaHandle text) {
    const std::string s = textOf(text);
    // The same font goes into the context and into the measuring below, or centred and
    // right-aligned text would be misplaced.
    TK_grpSetContext(&g_fontGameGC, kGrpKeyFont, WV_nFontType);
    TK_grpSetContext(&g_fontGameGC, kGrpKeyColor, WV_paletteColor(WV_nFontFColorIndex).rgb());
    queueText(alignedX(x, widthIn(WV_nFontType, s), WV_nFontAlign), y + kTextBaseline, s, &g_fontGameGC);
}

void DrawStr_New(int x, int y, MediaHandle text, int align, const GrpContext* context) {
    const std::string s = textOf(text);
    // The context's font should match WV_nFontType, since the width is measured in the latter.
    queueText(alignedX(x, widthIn(WV_nFontType, s), align), y + kTextBaseline, s, context);
}

void DrawStr_NewEx(int x, int y, MediaHandle text, int, GrpContext* context) {
    const std::string s = textOf(text);
    // Changes the caller's context: the colour stays in it after the call.
    TK_grpSetContext(context, kGrpKeyColor, WV_paletteColor(WV_nFontFColorIndex).rgb());
    queueText(alignedX(x, widthIn(context->font, s), WV_nFontAlign), y + kTextBaseline, s, context);
}

void DrawString(int x, int y, const char* text, int align, int r, int g, int b) {
    if (!text) return;
    const std::string s = text;
    GrpContext context;
    TK_grpInitContext(&context);
    TK_grpSetContext(&context, kGrpKeyFont, kFontMedium);
    // Each channel keeps its low 8 bits; 255, 128, 0 becomes 0xFF8000.
    TK_grpSetContext(&context, kGrpKeyColor, (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
    queueText(alignedX(x, widthIn(kFontMedium, s), align), y + kPlainTextBaseline, s, &context);
}
