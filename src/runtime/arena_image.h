#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics.h"
#include "runtime/media_arena.h"

// Palette pictures kept in media blocks: a 7-byte head (kind, width, height, hot spot, transparency,
// palette size), the palette as red, green, blue, and one palette index a pixel, top row first. A
// picture is uploaded the first time it is drawn and its texture kept with the block.

inline constexpr int kArenaImageHeadSize = 7;
/// Kinds below this report black for every palette entry.
inline constexpr int kArenaImageFirstColouredKind = 9;
inline constexpr int kTileSize = 32;

/// A picture as it lies in its block. The spans point into the arena.
struct ArenaImage {
    int kind = 0;
    int width = 0;
    int height = 0;
    int hotX = 0;  // drawn with its left edge at x minus this
    int hotY = 0;
    bool transparent = false;  // colour index 0 is see-through
    int paletteSize = 0;
    std::span<uint8_t> palette;       // paletteSize x (red, green, blue)
    std::span<const uint8_t> pixels;  // width x height indices, top row first
};

/// The picture held in the block, or nothing when the block is missing or too short for its head,
/// palette and pixels, or its width or height is 0.
std::optional<ArenaImage> readArenaImage(MediaHandle image);

/// Why bytes do not make a picture the game can show as authored, or null when they do: a head,
/// width and height of at least 1, a palette of 1-255 entries, pixels that all index it, no bytes
/// missing, and a kind of 9-127 (lower kinds lose their colours when recoloured).
const char* arenaImageProblem(ByteView bytes);

/// Rotation values of CopyImageEx and CopyImageEffect; any other value is taken as degrees.
enum ImageRotation : int {
    kRotateNone = 0,
    kRotateQuarter = 1,
    kRotateHalf = 2,
    kRotateThreeQuarters = 3,
};

/// Scratch for building tile textures: 32 x 32 RGB565 pixels.
extern uint16_t g_tileBuffer[kTileSize * kTileSize];

/// Builds the picture's texture now if it has none.
void CreateImageTex(MediaHandle image);
/// Draws a picture at its hot spot. Alpha level 1-4: 191, 127, 63, 0; others opaque. The mirror
/// flips it about the hot spot's vertical line. Scale and centre come from WV_pGC.
void CopyImageEx(int x, int y, MediaHandle image, int alphaLevel, int ignored, int mirror, int rotation);
void CopyImage(int x, int y, MediaHandle image);
void CopyImageDir(int x, int y, MediaHandle image, int mirror);
/// The same draw in a blend mode of the graphics context (GrpBlend), with no alpha level and neither
/// scale nor centre from WV_pGC.
void CopyImageEffect(int x, int y, MediaHandle image, int mirror, int rotation, int blendMode);
/// A 32 x 32 opaque ground tile at (x, y), straight through the renderer; the clip does not apply.
void CopyImageSpeedEx(int x, int y, MediaHandle image, int ignored);
/// Ground tiles as CopyImageSpeedEx draws them, side by side: one draw for each tile's texture.
struct GroundTile {
    int x = 0, y = 0;
    MediaHandle block;
};
void CopyGroundTiles(std::span<const GroundTile> tiles);

/// Palette entry n as red, green, blue (black for kinds below 9). 0, or -1 when n is no entry.
int GetPaletteColorRGB(MediaHandle image, int n, int rgb[3]);
/// Replaces palette entry n and drops the picture's textures, so the next draw shows it. 0, or -1
/// and nothing changed when n is no entry.
int SetPaletteColorRGB(MediaHandle image, int n, int r, int g, int b);

/// Releases the textures named by a block header and clears its attachment; the arena calls it
/// whenever a block is freed.
void WV_releaseMediaAttachment(MediaBlockHeader& header);
/// The picture's texture as an image, if one has been made.
const GrpImage* WV_imageTexture(MediaHandle image);
/// Textures made so far and not released; for tests and leak checks.
int WV_liveImageTextures();
