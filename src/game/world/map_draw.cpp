/*
 * Repaints the ground layer: one pass over the visible window gathers a position and an image for
 * each cell that has one, and a single call at the end draws the batch.
 */
#include "game/world/map_draw.h"

#include <vector>

#include "game/shell/frame.h"
#include "game/world/camera.h"
#include "game/world/map_grid.h"
#include "game/world/map_tiles.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

void Map_DrawInit() {
    WV_InitContext();
    if (!Screen_bBiggerW && !Screen_bBiggerH) return;
    SetColor(kColorBlack);
    FillRect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

void Map_Draw() {
    Map_DrawInit();
    static std::vector<GroundTile> ground;
    ground.clear();
    for (int y = Screen_nBeginY, ty = Screen_nBeginTileY; y < SCREEN_HEIGHT; y += kTileSize, ++ty)
        for (int x = Screen_nBeginX, tx = Screen_nBeginTileX; x < SCREEN_WIDTH; x += kTileSize, ++tx) {
            // Outside the map Map_GetTile answers 0, which would draw tile 0 there.
            if (!Map_CheckCoord(tx, ty)) continue;
            const int tile = Map_GetTile(tx, ty);
            if (imgMapTile.contains(tile)) ground.push_back({x, y, imgMapTile[tile]});
        }
    CopyGroundTiles(ground);
}
