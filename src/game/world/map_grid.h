#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The two grids of the current map: what each cell is, and who stands on it. Both are indexed
// y x 48 + x whatever the map's size. The accessors check the coordinates: a cell outside the map
// is never written, and reads as blocking ground with nothing on it.

inline constexpr int kMapMaxTiles = 48;
inline constexpr int kMapCells = kMapMaxTiles * kMapMaxTiles;

/// One cell of the cell grid.
struct MapCellWord {
    using Tile = BitField<9, 0>;
    using Height = BitField<12, 10>;
    using Blocking = BitFlag<13>;
    using Event = BitFlag<14>;
    using Warp = BitFlag<15>;
    using SpriteTile = BitField<25, 16>;
    using SpriteHeight = BitField<28, 26>;
    using SpriteBlocking = BitFlag<29>;
    using Item = BitFlag<30>;
    using Spare = BitFlag<31>;  // kept clear
    /// A map file's info nibble: the height and, above it, the blocking flag.
    using GroundInfo = BitField<13, 10>;
    using SpriteInfo = BitField<29, 26>;
};

/// One cell of the object grid; -1 is empty.
struct MapObjectWord {
    using Type = BitField<23, 16>;
    using Id = BitField<15, 0>;
};

/// Object types of the object grid.
namespace MapObject {
inline constexpr int kNpc = 0;
inline constexpr int kCharacter = 1;
inline constexpr int kMapObject = 2;
inline constexpr int kWaitingHero = 3;
}  // namespace MapObject

/// The ground height that joins every other level.
inline constexpr int kHeightAnyLevel = 6;

/// Facings and steps on the grid.
namespace Direction {
inline constexpr int kDown = 0;   // y + 1
inline constexpr int kLeft = 1;   // x - 1
inline constexpr int kUp = 2;     // y - 1
inline constexpr int kRight = 3;  // x + 1
inline constexpr int kCount = 4;
}  // namespace Direction

extern Pool<uint32_t, kMapCells> Map_nTileIndex;
extern Pool<int, kMapCells> Map_nObject;
/// Cells along x (the width) and along y (the height), at most 48 each.
extern int Map_nRowTileCnt;
extern int Map_nColTileCnt;

/// Empties both grids and sets the map's size.
void MapGrid_Reset(int width = kMapMaxTiles, int height = kMapMaxTiles);

bool Map_CheckCoord(int x, int y);

void Map_SetTile(int x, int y, int tile);
int Map_GetTile(int x, int y);
void Map_SetInfo(int x, int y, int nibble);
int Map_GetTileHeight(int x, int y);
bool Map_IsBlocking(int x, int y);
void Map_SetSpriteTile(int x, int y, int tile);
int Map_GetSpriteTile(int x, int y);
void Map_SetSpriteInfo(int x, int y, int nibble);
int Map_GetSpriteTileHeight(int x, int y);
bool Map_IsSpriteBlocking(int x, int y);
void Map_SetItem(int x, int y);
void Map_ResetItem(int x, int y);
bool Map_GetItem(int x, int y);
void Map_SetEvent(int x, int y);
void Map_ResetEvent(int x, int y);
bool Map_GetEvent(int x, int y);
void Map_SetEventArea(int x1, int y1, int x2, int y2);
void Map_ResetEventArea(int x1, int y1, int x2, int y2);
bool Map_GetWarp(int x, int y);

/// Empties the object grid and frees every monster and summon.
void Map_InitObject();
void Map_SetObject(int type, int id, int x, int y);
void Map_ResetObject(int x, int y);
/// The object word, -1 for nothing.
int Map_GetObject(int x, int y);
int Map_GetObjectType(int word);
int Map_GetObjectID(int word);
/// The id when the cell's object has that type, else -1.
int Map_GetObjectIDWithType(int x, int y, int type);

// Tests every mover makes.

/// True when a mover may enter the cell now: inside the map, ground that lets it through or an upper
/// tile that does, and nobody there.
bool Map_IsValid(int x, int y);
/// The height a walker stands at on the cell: the ground's, or a passable upper tile's over blocking
/// ground; -1 when nothing there can be stood on.
int Map_GetValidHeight(int x, int y);
/// The window of radius r around a tile, cut to the map.
int Map_GetBeginTileX(int x, int r);
int Map_GetBeginTileY(int y, int r);
int Map_GetEndTileX(int x, int r);
int Map_GetEndTileY(int y, int r);
/// Fills a four-entry direction order.
void Direction_SetOrder(int* order, int d0, int d1, int d2, int d3);
