#pragma once

#include <cstdint>

#include "platform/graphics.h"

// The mini map's texture: a 256 x 256 RGBA buffer painted rectangle by rectangle, then handed to
// the renderer as one image.

inline constexpr int kMiniMapSide = 256;

/// Creates the image and a cleared pixel buffer.
void InitializeMiniMap(GrpImage** image);
/// Paints a rectangle of the buffer; the rectangle lies inside it.
void SetMiniMap(int x, int y, int width, int height, int r, int g, int b, int a);
/// Uploads the buffer into the image and frees it.
void GenMiniMap();
void FinalizeMiniMap(GrpImage* image);
/// The buffer while it is being painted (row y at y x 1024), else null; for tests.
const uint8_t* MiniMap_Pixels();
