/*
 * Paints the mini map into a pixel buffer in main memory and then turns that buffer into an OpenGL
 * texture. The order is InitializeMiniMap, any number of SetMiniMap calls, GenMiniMap, and at the
 * end FinalizeMiniMap. The buffer lives only between the first and third step, and painting or
 * generating outside that span does nothing.
 */
#include "game/ui/minimap_texture.h"

#include <GLES/gl.h>

#include <new>

#include "platform/kernel.h"
#include "platform/pact.h"

namespace {

inline constexpr int kRowBytes = kMiniMapSide * 4;
inline constexpr int kBufferBytes = kRowBytes * kMiniMapSide;

uint8_t* g_memID = nullptr;
// The same image the caller receives from InitializeMiniMap, kept so that GenMiniMap knows which
// texture to fill.
GrpImage* g_miniMapImage = nullptr;

void freeBuffer() {
    if (g_memID) TK_knlFree(g_memID);
    g_memID = nullptr;
}

}  // namespace

void InitializeMiniMap(GrpImage** image) {
    auto* block = static_cast<GrpImage*>(TK_knlCalloc(sizeof(GrpImage)));
    if (block) {
        // The allocation is raw memory, so the image is constructed in place before its fields are
        // set.
        new (block) GrpImage{};
        block->frameBuffer.width = kMiniMapSide;
        block->frameBuffer.height = kMiniMapSide;
    }
    if (image) *image = block;
    g_miniMapImage = block;
    // Drops a buffer left from an earlier call that was not followed by GenMiniMap.
    freeBuffer();
    g_memID = static_cast<uint8_t*>(TK_knlCalloc(kBufferBytes));
    pactEnable(GL_TEXTURE_2D);
    if (block) pactGenTextures(1, &block->frameBuffer.id);
}

void SetMiniMap(int x, int y, int width, int height, int r, int g, int b, int a) {
    if (!g_memID) return;
    for (int row = y; row < y + height; ++row) {
        // Rows and columns outside the picture are skipped one by one, so a rectangle that crosses
        // the edge is clipped.
        if (row < 0 || row >= kMiniMapSide) continue;
        for (int column = x; column < x + width; ++column) {
            if (column < 0 || column >= kMiniMapSide) continue;
            // Four bytes a pixel: column 2 of row 1 starts at 1 * 1024 + 2 * 4 = 1032.
            uint8_t* pixel = g_memID + row * kRowBytes + column * 4;
            pixel[0] = static_cast<uint8_t>(r);
            pixel[1] = static_cast<uint8_t>(g);
            pixel[2] = static_cast<uint8_t>(b);
            pixel[3] = static_cast<uint8_t>(a);
        }
    }
}

void GenMiniMap() {
    if (!g_memID) return;
    if (g_miniMapImage && g_miniMapImage->frameBuffer.id != 0) {
        // Eight bits of every channel: the ground is painted a quarter opaque and the walls three
        // quarters, so that the field shows through the picture. A row of 1024 bytes needs no
        // other unpacking alignment than the default, and texture row 0 is the top painted row.
        pactBindTexture(GL_TEXTURE_2D, g_miniMapImage->frameBuffer.id);
        pactTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kMiniMapSide, kMiniMapSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       g_memID);
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Freed even when there was no texture to upload to.
    freeBuffer();
}

void FinalizeMiniMap(GrpImage* image) {
    if (!image) return;
    // Forgotten before it is destroyed, so that a later GenMiniMap does not use a dead image.
    if (image == g_miniMapImage) g_miniMapImage = nullptr;
    TK_grpDestroyImage(image);
}

const uint8_t* MiniMap_Pixels() {
    return g_memID;
}
