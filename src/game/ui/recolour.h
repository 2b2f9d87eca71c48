#pragma once

#include "runtime/media_handle.h"

// Drawing an arena image with one palette colour shown as another, so one picture serves in several
// colours.

/// Size of the palette being searched, the entry being compared, and its colour.
extern int Img_nCount;
extern int Img_nIterator;
extern int Img_nPalette[3];

/// Replaces the first palette entry equal to (r1, g1, b1) with (r2, g2, b2).
void Img_ChangeRGB(MediaHandle image, int r1, int g1, int b1, int r2, int g2, int b2);
/// The same with 0xRRGGBB colours.
void Img_ChangeRGBColor(MediaHandle image, int from, int to);
/// Draws with `from` shown as `to`, then changes the first entry equal to `to` back.
void Img_DrawRGBEx(MediaHandle image, int x, int y, int alphaLevel, int mirror, int rotation, int from,
                   int to);
void Img_DrawRGB(MediaHandle image, int x, int y, int from, int to);

void Recolour_Reset();
