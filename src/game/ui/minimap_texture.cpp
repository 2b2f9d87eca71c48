#include "game/ui/minimap_texture.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/kernel.h"

namespace {

inline constexpr int kRowBytes = kMiniMapSide * 4;
inline constexpr int kBufferBytes = kRowBytes * kMiniMapSide;

uint8_t* g_memID = nullptr;
GrpImage* g_miniMapImage = nullptr;

void freeBuffer() {
    if (g_memID) TK_knlFree(g_memID);
    g_memID = nullptr;
}

}  // namespace

void InitializeMiniMap(GrpImage** image) {
    auto* block = static_cast<GrpImage*>(TK_knlCalloc(sizeof(GrpImage)));
    if (block) {
        new (block) GrpImage{};
        block->frameBuffer.width = kMiniMapSide;
        block->frameBuffer.height = kMiniMapSide;
    }
    if (image) *image = block;
    g_miniMapImage = block;
    freeBuffer();
    g_memID = static_cast<uint8_t*>(TK_knlCalloc(kBufferBytes));
}

void SetMiniMap(int x, int y, int width, int height, int r, int g, int b, int a) {
    if (!g_memID) return;
    for (int row = y; row < y + height; ++row) {
        if (row < 0 || row >= kMiniMapSide) continue;
        for (int column = x; column < x + width; ++column) {
            if (column < 0 || column >= kMiniMapSide) continue;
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
    if (g_miniMapImage) {
        // The platform takes pictures bottom row first; the mini map is painted top row first.
        auto* flipped = static_cast<uint8_t*>(TK_knlCalloc(kBufferBytes));
        if (flipped) {
            for (int row = 0; row < kMiniMapSide; ++row)
                std::memcpy(flipped + (kMiniMapSide - 1 - row) * kRowBytes, g_memID + row * kRowBytes,
                            kRowBytes);
            GrpImage* uploaded = nullptr;
            if (WV_grpCreateImage(&uploaded, flipped, 0, kBufferBytes, kMiniMapSide, kMiniMapSide) == 0 &&
                uploaded) {
                // Keep the caller's image and take the new texture over from the temporary one.
                std::swap(g_miniMapImage->frameBuffer, uploaded->frameBuffer);
                TK_grpDestroyImage(uploaded);
            }
            TK_knlFree(flipped);
        }
    }
    freeBuffer();
}

void FinalizeMiniMap(GrpImage* image) {
    if (!image) return;
    if (image == g_miniMapImage) g_miniMapImage = nullptr;
    TK_grpDestroyImage(image);
}

const uint8_t* MiniMap_Pixels() {
    return g_memID;
}
