/*
 * Paints a small picture of the current map, draws it in the top right corner with a marker for
 * the selected hero, and tells whether that hero stands on a map edge or a warp. MiniMap_MakeData
 * reads the finished grid, so ground, sprites and warps must be set before it runs. It leaves the
 * picture and its geometry in the g_Minimap globals, which MiniMap_Draw uses until the next build
 * or reset.
 */
#include "game/world/mini_map.h"

#include "game/character/ai.h"
#include "game/character/character_pool.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/minimap_texture.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/world_map.h"
#include "runtime/screen.h"

int g_MinimapState = MinimapState::kOff;
GrpImage* g_imgMap = nullptr;
int g_Minimap_Dw = 0;
int g_Minimap_Dh = 0;
int g_Minimap_Width = 0;
int g_Minimap_Height = 0;
// The top right corner of the picture, not its left: drawing starts g_Minimap_Dw pixels to the
// left of it.
int g_Minimap_StartX = 0;
int g_Minimap_StartY = 0;
int g_Minimap_X = 0;
int g_Minimap_Y = 0;
int g_Minimap_TileSize = 0;

namespace {

/// The corner the picture may fill, in pixels a side.
constexpr int kCornerSpan = 96;
constexpr int kCornerMargin = 5;
constexpr int kPixelsPerCell = 2;
/// A full 48 x 48 map is drawn smaller so that it leaves the screen readable.
constexpr int kLargestScale = 80;

struct Rgba {
    int r, g, b, a;
};
constexpr Rgba kGround{123, 117, 90, 63};
constexpr Rgba kBorder{255, 255, 0, 127};
constexpr Rgba kBlocked{0, 0, 0, 191};
constexpr Rgba kWarp{255, 255, 0, 127};

void paint(int x, int y, int w, int h, Rgba c) {
    SetMiniMap(x, y, w, h, c.r, c.g, c.b, c.a);
}

void paintBorder(int dw, int dh) {
    paint(1, 0, dw - 2, 2, kBorder);
    paint(1, dh - 2, dw - 2, 2, kBorder);
    paint(0, 0, 2, dh, kBorder);
    paint(dw - 2, 0, 2, dh, kBorder);
}

void paintCells() {
    for (int y = 0; y < Map_nColTileCnt; ++y)
        for (int x = 0; x < Map_nRowTileCnt; ++x) {
            const int px = x * kPixelsPerCell, py = y * kPixelsPerCell;
            if (Map_IsBlocking(x, y) || Map_IsSpriteBlocking(x, y))
                paint(px, py, kPixelsPerCell, kPixelsPerCell, kBlocked);
            // Painted after the blocked mark, so a cell that is both gets the warp colour last.
            if (Map_GetWarp(x, y)) paint(px, py, kPixelsPerCell, kPixelsPerCell, kWarp);
        }
}

// Scales are percentages, chosen for each axis on its own, so a map that is not square may be
// stretched unevenly. A map of 20 x 30 cells is 40 x 60 pixels and gets 160 and 120, which shows
// it as 64 x 72.
void drawMiniMap() {
    const bool fullSize = g_Minimap_Dw == kCornerSpan && g_Minimap_Dh == kCornerSpan;
    const int sx = fullSize ? kLargestScale : MiniMap_Scale(g_Minimap_Dw, g_Minimap_Width);
    const int sy = fullSize ? kLargestScale : MiniMap_Scale(g_Minimap_Dh, g_Minimap_Height);

    GrpContext context;
    TK_grpInitContext(&context);
    const int clip[4] = {-swWidth / 2, -swHeight / 2, 2 * swWidth, 3 * swHeight / 2};
    // Scaling is done about the top right corner, so the picture grows to the left and down and
    // keeps its margin.
    const int centre[2] = {g_Minimap_StartX, g_Minimap_StartY};
    const int scale[2] = {sx, sy};
    TK_grpSetContext(&context, kGrpKeyClip, clip);
    TK_grpSetContext(&context, kGrpKeyCenter, centre);
    TK_grpSetContext(&context, kGrpKeyScale, scale);
    const int left = g_Minimap_StartX - g_Minimap_Dw;
    TK_grpSetContext(&context, kGrpKeyColor, 0x000000);
    TK_grpDrawRect(WV_pLBuffer, left, g_Minimap_StartY, g_Minimap_Dw, g_Minimap_Dh, &context);
    TK_grpSetContext(&context, kGrpKeyColor, 0xFFFFFF);
    if (g_imgMap)
        TK_grpDrawImage(WV_pLBuffer, left, g_Minimap_StartY, g_Minimap_Dw, g_Minimap_Dh, g_imgMap, 0, 0,
                        &context);

    // Without a selected hero the picture stays, just without its marker.
    if (!charPool.contains(pSelectedCharacter)) return;
    const CharRecord& hero = charPool[pSelectedCharacter];
    // The marker is placed where the scaled picture shows the hero's cell, but drawn unscaled.
    const double fx = sx / 100.0, fy = sy / 100.0;
    // The left edge of the scaled picture plus the scaled cell offset: with a width of 40, scale
    // 160 and column 10, that is g_Minimap_StartX - 64 + 32. The shared UI_nX and UI_nY are
    // overwritten here.
    UI_nX = static_cast<int>(g_Minimap_X + g_Minimap_StartX - g_Minimap_Dw * fx +
                             hero.tileX * g_Minimap_TileSize * fx);
    UI_nY = static_cast<int>(g_Minimap_Y + g_Minimap_StartY + hero.tileY * g_Minimap_TileSize * fy);
    DrawFillRectEx(UI_nX - 2, UI_nY - 2, 6, 6, 0, 126, 0, 255);
    DrawFillRectEx(UI_nX, UI_nY, 2, 2, 0, 255, 0, 255);
}
}  // namespace

// The steps are a fifth of the span in whole pixels: 19 for a span of 96, so sizes up to 19 get
// 240 and sizes up to 38 get 200.
int MiniMap_Scale(int size, int span) {
    const int step = span / 5;
    if (size <= step) return 240;
    if (size <= 2 * step) return 200;
    if (size <= 3 * step) return 160;
    if (size <= 4 * step) return 120;
    return 160;
}

void MiniMap_MakeData(int patternBuilt) {
    if (g_imgMap) FinalizeMiniMap(g_imgMap);
    g_imgMap = nullptr;
    InitializeMiniMap(&g_imgMap);
    paint(0, 0, kCornerSpan + 1, kCornerSpan + 1, kGround);
    const int dw = Map_nRowTileCnt * kPixelsPerCell, dh = Map_nColTileCnt * kPixelsPerCell;
    // Comes before the cells, so that blocked and warp marks on the outermost cells are painted
    // over the border.
    if (patternBuilt == 0) paintBorder(dw, dh);
    paintCells();
    GenMiniMap();
    g_Minimap_Dw = dw;
    g_Minimap_Dh = dh;
    g_Minimap_Width = kCornerSpan;
    g_Minimap_Height = kCornerSpan;
    g_Minimap_StartX = SCREEN_WIDTH - kCornerMargin;
    g_Minimap_StartY = kCornerMargin;
    g_Minimap_X = 0;
    g_Minimap_Y = 0;
    g_Minimap_TileSize = kPixelsPerCell;
}

void MiniMap_Draw() {
    if (nGameState == GAMESTATE_QUEST_DESC) return;
    if (g_MinimapState == MinimapState::kMiniMap) drawMiniMap();
    if (g_MinimapState == MinimapState::kWorldMap) WorldMap_Draw();
}

// Columns are tested before rows, so a hero in the corner (0, 0) gets Left, not Up.
int CheckMovetoMap() {
    if (!charPool.contains(pSelectedCharacter)) return kNone;
    const CharRecord& hero = charPool[pSelectedCharacter];
    if (hero.tileX == 0) return GameKey::Left;
    if (hero.tileX == Map_nRowTileCnt - 1) return GameKey::Right;
    if (hero.tileY == 0) return GameKey::Up;
    if (hero.tileY == Map_nColTileCnt - 1) return GameKey::Down;
    return kNone;
}

// The index is written only when 1 is returned; pass null to ask just whether there is a warp.
int CheckMovetoDoor(int* warp) {
    if (!charPool.contains(pSelectedCharacter)) return 0;
    const CharRecord& hero = charPool[pSelectedCharacter];
    if (!Map_GetWarp(hero.tileX, hero.tileY)) return 0;
    const int found = Map_FindWarp();
    if (found == kNone) return 0;
    if (warp) *warp = found;
    return 1;
}

void MiniMap_Reset() {
    if (g_imgMap) FinalizeMiniMap(g_imgMap);
    g_imgMap = nullptr;
    g_MinimapState = MinimapState::kOff;
    g_Minimap_Dw = g_Minimap_Dh = 0;
}
