/*
 * Recolours a picture by rewriting one palette entry, drawing, and writing the old colour back.
 * Img_DrawRGBEx runs the swap on both sides of the copy, so the image's own palette is changed
 * while it draws. The search keeps its place in the Img_ globals, which the next search
 * overwrites.
 */
#include "game/ui/recolour.h"

#include "runtime/arena_image.h"

int Img_nCount = 0;
int Img_nIterator = 0;
int Img_nPalette[3] = {};

void Img_ChangeRGB(MediaHandle image, int r1, int g1, int b1, int r2, int g2, int b2) {
    if (r1 == r2 && g1 == g2 && b1 == b2) return;
    const auto picture = readArenaImage(image);
    // An image that cannot be read counts as having no palette entries, so the loop does not run.
    Img_nCount = picture ? picture->paletteSize : 0;
    for (Img_nIterator = 0; Img_nIterator < Img_nCount; ++Img_nIterator) {
        if (GetPaletteColorRGB(image, Img_nIterator, Img_nPalette) == -1) return;
        if (Img_nPalette[0] == r1 && Img_nPalette[1] == g1 && Img_nPalette[2] == b1) {
            SetPaletteColorRGB(image, Img_nIterator, r2, g2, b2);
            return;
        }
    }
}

void Img_ChangeRGBColor(MediaHandle image, int from, int to) {
    // 0xFF8000 splits into 255, 128 and 0.
    Img_ChangeRGB(image, from >> 16 & 0xFF, from >> 8 & 0xFF, from & 0xFF, to >> 16 & 0xFF, to >> 8 & 0xFF,
                  to & 0xFF);
}

void Img_DrawRGBEx(MediaHandle image, int x, int y, int alphaLevel, int mirror, int rotation, int from,
                   int to) {
    Img_ChangeRGBColor(image, from, to);
    CopyImageEx(x, y, image, alphaLevel, 0, mirror, rotation);
    // Restores the first entry equal to the target colour, which is the changed one unless the
    // palette held that colour earlier already.
    Img_ChangeRGBColor(image, to, from);
}

void Img_DrawRGB(MediaHandle image, int x, int y, int from, int to) {
    Img_DrawRGBEx(image, x, y, 0, 0, kRotateNone, from, to);
}

void Recolour_Reset() {
    Img_nCount = Img_nIterator = 0;
    Img_nPalette[0] = Img_nPalette[1] = Img_nPalette[2] = 0;
}
