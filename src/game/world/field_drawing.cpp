#include "game/world/field_drawing.h"

#include "game/character/character_drawing.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/item/item_icons.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_tiles.h"
#include "game/world/world_links.h"
#include "runtime/arena_image.h"

Pool<int, kDrawLayers> Object_nIndex;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nType;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nID;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nX;
Pool<Pool<int, kDrawLayerSize>, kDrawLayers> Object_nY;

namespace {

/// Rows drawn below the screen, for the tall sprites standing there.
constexpr int kRowsBelow = 2;
constexpr int kItemDrawNoCount = 1;

void drawUpperTile(int tile, int x, int y) {
    if (imgMapTile.contains(tile)) CopyImage(x, y, imgMapTile[tile]);
}

void addItemsOn(int tx, int ty, int x, int y) {
    for (const int entry : ItemMap_nInfo) {
        if (entry == ItemMapEntry::kFree) continue;
        if (ItemMapEntry::column(entry) == tx && ItemMapEntry::row(entry) == ty)
            Object_Add(ItemMapEntry::height(entry), DrawEntry::kItem, ItemMapEntry::item(entry), x, y);
    }
}

/// A character is drawn once, from the cell it stands on; a big one covers more cells.
void addCharacter(int row, int tx, int ty, int x, int y, bool waitingHero) {
    if (!charPool.contains(row)) return;
    const CharRecord& c = charPool[row];
    if (c.tileX != tx || c.tileY != ty) return;
    if (waitingHero) Char_ProcessLoc(row);
    Object_Add(c.height, DrawEntry::kCharacter, row, x, y);
}

void addObjectOn(int tx, int ty, int x, int y) {
    const int object = Map_GetObject(tx, ty);
    if (object == kNone) return;
    const int id = Map_GetObjectID(object);
    switch (Map_GetObjectType(object)) {
    case MapObject::kCharacter: addCharacter(id, tx, ty, x, y, false); break;
    case MapObject::kWaitingHero: addCharacter(id, tx, ty, x, y, true); break;
    case MapObject::kNpc:
    case MapObject::kMapObject:
        if (nGameState != GAMESTATE_CREATE)
            Object_Add(Map_GetTileHeight(tx, ty), DrawEntry::kNpc, id, x, y - kNpcRaise);
        break;
    default: break;
    }
}

void collectRow(int ty, int y) {
    for (int x = Screen_nBeginX, tx = Screen_nBeginTileX; x < SCREEN_WIDTH; x += kTileSize, ++tx) {
        if (!Map_CheckCoord(tx, ty)) continue;
        const int upper = Map_GetSpriteTile(tx, ty);
        if (upper != 0) Object_Add(Map_GetSpriteTileHeight(tx, ty), DrawEntry::kUpperTile, upper, x, y);
        if (Map_GetItem(tx, ty)) addItemsOn(tx, ty, x, y);
        addObjectOn(tx, ty, x, y);
    }
}

/// Ground things first (tiles and items), then those standing on them, each in the order added.
void drawLayer(int layer) {
    for (int i = 0; i < Object_nIndex[layer]; ++i) {
        const int id = Object_nID[layer][i], x = Object_nX[layer][i], y = Object_nY[layer][i];
        if (Object_nType[layer][i] == DrawEntry::kItem) Item_Draw(id, x, y, kItemDrawNoCount);
        if (Object_nType[layer][i] == DrawEntry::kUpperTile) drawUpperTile(id, x, y);
    }
    for (int i = 0; i < Object_nIndex[layer]; ++i) {
        const int id = Object_nID[layer][i], x = Object_nX[layer][i], y = Object_nY[layer][i];
        if (Object_nType[layer][i] == DrawEntry::kNpc) g_worldLinks.drawNpc(id, x, y);
        if (Object_nType[layer][i] == DrawEntry::kCharacter) g_worldLinks.drawCharacter(id);
    }
}
}  // namespace

void Object_Add(int layer, int type, int id, int x, int y) {
    if (!Object_nIndex.contains(layer) || Object_nIndex[layer] >= kDrawLayerSize) return;
    const int i = Object_nIndex[layer]++;
    Object_nType[layer][i] = type;
    Object_nID[layer][i] = id;
    Object_nX[layer][i] = x;
    Object_nY[layer][i] = y;
}

void DrawObject() {
    Object_nIndex[kTopLayer] = 0;
    for (int y = Screen_nBeginY, ty = Screen_nBeginTileY; y < SCREEN_HEIGHT + kRowsBelow * kTileSize;
         y += kTileSize, ++ty) {
        if (ty < 0 || ty >= Map_nColTileCnt) continue;
        for (int layer = 0; layer < kTopLayer; ++layer) Object_nIndex[layer] = 0;
        collectRow(ty, y);
        for (int layer = 0; layer < kTopLayer; ++layer) drawLayer(layer);
    }
    for (int i = 0; i < Object_nIndex[kTopLayer]; ++i)
        if (Object_nType[kTopLayer][i] == DrawEntry::kUpperTile)
            drawUpperTile(Object_nID[kTopLayer][i], Object_nX[kTopLayer][i], Object_nY[kTopLayer][i]);
    g_worldLinks.drawTouchTarget();
    for (const int row : nPlayerList)
        if (row != kNone) g_worldLinks.drawCharacterEffects(row);
}
