/*
 * Holds the two cell grids and answers the movement questions built on them. The cell accessors go
 * through readCell and writeCell, which check the coordinates and touch one bit field of the
 * packed word, so one property changes without disturbing the rest. The object grid keeps a packed
 * type and id for each cell, or kNone. MapGrid_Reset must run before a map is laid, since the size
 * it sets decides which cells the checks let through.
 */
#include "game/world/map_grid.h"

#include "game/character/character_pool.h"

Pool<uint32_t, kMapCells> Map_nTileIndex;
Pool<int, kMapCells> Map_nObject = Pool<int, kMapCells>::filled(kNone);
int Map_nRowTileCnt = kMapMaxTiles;
int Map_nColTileCnt = kMapMaxTiles;

namespace {

int cellIndex(int x, int y) {
    return y * kMapMaxTiles + x;
}

// `outside` is what a cell off the map reads as: the two blocking tests pass 1, the other readers
// 0.
template <class Field>
int readCell(int x, int y, int outside) {
    return Map_CheckCoord(x, y) ? static_cast<int>(Field::get(Map_nTileIndex[cellIndex(x, y)])) : outside;
}

template <class Field>
void writeCell(int x, int y, int value) {
    if (Map_CheckCoord(x, y)) Field::set(Map_nTileIndex[cellIndex(x, y)], value);
}

// Both corners are included and cells off the map are skipped; with x1 > x2 or y1 > y2 nothing is
// written.
template <class Field>
void writeArea(int x1, int y1, int x2, int y2, int value) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) writeCell<Field>(x, y, value);
}

}  // namespace

void MapGrid_Reset(int width, int height) {
    Map_nTileIndex.fill(0);
    Map_nObject.fill(kNone);
    Map_nRowTileCnt = width;
    Map_nColTileCnt = height;
}

bool Map_CheckCoord(int x, int y) {
    // The limit of 48 is tested beside the map's size because the index would run into the next
    // row: (48, 0) gives 48, the cell of (0, 1).
    return x >= 0 && y >= 0 && x < Map_nRowTileCnt && y < Map_nColTileCnt && x < kMapMaxTiles &&
           y < kMapMaxTiles;
}

void Map_SetTile(int x, int y, int tile) {
    writeCell<MapCellWord::Tile>(x, y, tile);
}
int Map_GetTile(int x, int y) {
    return readCell<MapCellWord::Tile>(x, y, 0);
}
// Setting the ground clears the event and warp marks, which the loader sets afterwards.
void Map_SetInfo(int x, int y, int nibble) {
    // The nibble covers Height and Blocking together: 11 is binary 1011, a blocking cell of height
    // 3.
    writeCell<MapCellWord::GroundInfo>(x, y, nibble);
    writeCell<MapCellWord::Event>(x, y, 0);
    writeCell<MapCellWord::Warp>(x, y, 0);
}
int Map_GetTileHeight(int x, int y) {
    return readCell<MapCellWord::Height>(x, y, 0);
}
bool Map_IsBlocking(int x, int y) {
    return readCell<MapCellWord::Blocking>(x, y, 1) != 0;
}
void Map_SetSpriteTile(int x, int y, int tile) {
    writeCell<MapCellWord::SpriteTile>(x, y, tile);
}
int Map_GetSpriteTile(int x, int y) {
    return readCell<MapCellWord::SpriteTile>(x, y, 0);
}
void Map_SetSpriteInfo(int x, int y, int nibble) {
    // Clears the item mark as well, so an item must be marked after its cell's upper layer is
    // laid.
    writeCell<MapCellWord::SpriteInfo>(x, y, nibble);
    writeCell<MapCellWord::Item>(x, y, 0);
    writeCell<MapCellWord::Spare>(x, y, 0);
}
int Map_GetSpriteTileHeight(int x, int y) {
    return readCell<MapCellWord::SpriteHeight>(x, y, 0);
}
bool Map_IsSpriteBlocking(int x, int y) {
    return readCell<MapCellWord::SpriteBlocking>(x, y, 1) != 0;
}
void Map_SetItem(int x, int y) {
    writeCell<MapCellWord::Item>(x, y, 1);
}
void Map_ResetItem(int x, int y) {
    writeCell<MapCellWord::Item>(x, y, 0);
}
bool Map_GetItem(int x, int y) {
    return readCell<MapCellWord::Item>(x, y, 0) != 0;
}
void Map_SetEvent(int x, int y) {
    writeCell<MapCellWord::Event>(x, y, 1);
}
void Map_ResetEvent(int x, int y) {
    writeCell<MapCellWord::Event>(x, y, 0);
}
bool Map_GetEvent(int x, int y) {
    return readCell<MapCellWord::Event>(x, y, 0) != 0;
}
void Map_SetEventArea(int x1, int y1, int x2, int y2) {
    writeArea<MapCellWord::Event>(x1, y1, x2, y2, 1);
}
void Map_ResetEventArea(int x1, int y1, int x2, int y2) {
    writeArea<MapCellWord::Event>(x1, y1, x2, y2, 0);
}
bool Map_GetWarp(int x, int y) {
    return readCell<MapCellWord::Warp>(x, y, 0) != 0;
}

void Map_InitObject() {
    Map_nObject.fill(kNone);
    // Rows below kFirstMonsterRow keep their characters, though the fill above has taken their
    // marks off the grid.
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row)
        if (!charPool[row].isFree()) CharMan_Dellocate(row);
}

void Map_SetObject(int type, int id, int x, int y) {
    if (!Map_CheckCoord(x, y)) return;
    // Type 1 with id 5 packs to 65536 + 5 = 65541. The top byte stays 0, so no packed word can
    // equal the -1 of an empty cell.
    uint32_t word = 0;
    MapObjectWord::Type::set(word, type);
    MapObjectWord::Id::set(word, id);
    Map_nObject[cellIndex(x, y)] = static_cast<int>(word);
}

void Map_ResetObject(int x, int y) {
    if (Map_CheckCoord(x, y)) Map_nObject[cellIndex(x, y)] = kNone;
}

int Map_GetObject(int x, int y) {
    return Map_CheckCoord(x, y) ? Map_nObject[cellIndex(x, y)] : kNone;
}

int Map_GetObjectType(int word) {
    return MapObjectWord::Type::get(static_cast<uint32_t>(word));
}

int Map_GetObjectID(int word) {
    return MapObjectWord::Id::get(static_cast<uint32_t>(word));
}

int Map_GetObjectIDWithType(int x, int y, int type) {
    const int word = Map_GetObject(x, y);
    if (word == kNone || Map_GetObjectType(word) != type) return kNone;
    return Map_GetObjectID(word);
}

bool Map_IsValid(int x, int y) {
    if (!Map_CheckCoord(x, y)) return false;
    // Upper tile 0 means no tile, so it cannot carry anyone over blocking ground.
    const bool bridge = Map_GetSpriteTile(x, y) != 0 && !Map_IsSpriteBlocking(x, y);
    return (!Map_IsBlocking(x, y) || bridge) && Map_GetObject(x, y) == kNone;
}

int Map_GetValidHeight(int x, int y) {
    // Passable ground wins over an upper tile. Who stands on the cell is not asked here, unlike in
    // Map_IsValid.
    if (!Map_IsBlocking(x, y)) return Map_GetTileHeight(x, y);
    if (Map_GetSpriteTile(x, y) != 0 && !Map_IsSpriteBlocking(x, y)) return Map_GetSpriteTileHeight(x, y);
    return kNone;
}

int Map_GetBeginTileX(int x, int r) {
    return x - r > 0 ? x - r : 0;
}

int Map_GetBeginTileY(int y, int r) {
    return y - r > 0 ? y - r : 0;
}

int Map_GetEndTileX(int x, int r) {
    // The end is the last tile inside the window, not one past it: at width 20, x = 17 and r = 5
    // give 19.
    return x + r < Map_nRowTileCnt - 1 ? x + r : Map_nRowTileCnt - 1;
}

int Map_GetEndTileY(int y, int r) {
    return y + r < Map_nColTileCnt - 1 ? y + r : Map_nColTileCnt - 1;
}

void Direction_SetOrder(int* order, int d0, int d1, int d2, int d3) {
    order[0] = d0;
    order[1] = d1;
    order[2] = d2;
    order[3] = d3;
}
