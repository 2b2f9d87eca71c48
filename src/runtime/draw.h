#pragma once

#include "platform/graphics.h"
#include "runtime/media_handle.h"

// Lines, rectangles, ellipses and text in the current colour, clip and font. Every primitive first
// resets WV_pGC to the clip and the colour, so a scale or centre left there lasts only until the next.

/// Puts a pair in ascending order.
void WV_order(int& a, int& b);

void DrawLine(int x1, int y1, int x2, int y2);
void DrawHLine(int x1, int x2, int y);
void DrawVLine(int x, int y1, int y2);
/// An outline; corners in any order.
void DrawRect(int x1, int y1, int x2, int y2);
/// Fills the inclusive rectangle, corners in any order. Level 1-4 lets 3/4, 1/2, 1/4 or all of what
/// lies below show through; any other level is opaque.
void FillRectEx(int x1, int y1, int x2, int y2, int level);
void FillRect(int x1, int y1, int x2, int y2);
void FillEllipse(int cx, int cy, int rx, int ry);
/// Fills the clip with a palette colour.
void Clear(int index);
void ClearWhite();

void SetFont(int type);
void SetFontColor(int foreground, int background);
void GetFontColor(int* foreground, int* background);
void SetFontAlign(int align);
int GetFontAlign();
/// Accepts only the three alignments; other values change nothing.
void setAlign(int align);
void SetFontType(int type, int foreground, int background, int align);
int GetFontHeight();
int GetStrWidth(MediaHandle text);

/// A media text in the game font and colour, aligned at x; its top is near y.
void DrawStr(int x, int y, MediaHandle text);
/// With its own alignment, in the caller's context; the width is measured in the game font.
void DrawStr_New(int x, int y, MediaHandle text, int align, const GrpContext* context);
/// Measured in the context's font, coloured with the game font colour, aligned by WV_nFontAlign.
void DrawStr_NewEx(int x, int y, MediaHandle text, int ignored, GrpContext* context);
/// A plain text in the medium font and the given colour.
void DrawString(int x, int y, const char* text, int align, int r, int g, int b);
