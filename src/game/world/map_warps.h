#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The warps of the current map, made from the warp table on every load, and the links that join
// the edges of neighbouring maps.

inline constexpr int kMaxMapWarps = 35;
/// The sound of every warp.
inline constexpr int kWarpSound = 14;
/// A link's arrival column or row meaning "the last one": the party's move turns it into W - 1 or
/// H - 1 once the destination is loaded.
inline constexpr int kLinkLastCell = 48;

/// A warp of the current map, as its two words.
struct MapWarpEntry {
    // Map_nWarpParam1
    using Map = BitField<31, 24>;   // destination
    using SDir = BitField<23, 16>;  // the facing that leads through the warp cell
    using DDir = BitField<15, 8>;   // the facing on arrival
    using Sound = BitField<7, 0>;
    // Map_nWarpParam2
    using SX = BitField<31, 24>;  // the warp cell
    using SY = BitField<23, 16>;
    using DX = BitField<15, 8>;  // the arrival cell on the destination
    using DY = BitField<7, 0>;
};

extern Pool<uint32_t, kMaxMapWarps> Map_nWarpParam1;
extern Pool<uint32_t, kMaxMapWarps> Map_nWarpParam2;
extern int Map_nWarpCount;

/// Adds a warp on (x, y); ignored when the map has all its warps or the cell's ground blocks.
void Map_SetWarp(int x, int y, int sdir, int map, int ax, int ay, int ddir, int sound);
/// Makes the current map's warps from both ends of every warp row.
void Warp_Make();
/// Forgets every warp.
void Warp_Reset();

int Warp_GetMap(int i);
int Warp_GetSDir(int i);
int Warp_GetDDir(int i);
int Warp_GetSound(int i);
int Warp_GetSX(int i);
int Warp_GetSY(int i);
int Warp_GetDX(int i);
int Warp_GetDY(int i);
/// The warp whose cell is (x, y), or -1.
int Warp_Find(int x, int y);

/// The map reached by walking off `map` in direction dir from the cell (heroX, heroY), and the
/// arrival cell there (kLinkLastCell for the last column or row), or -1.
int Map_GetNextMap(int map, int dir, int heroX, int heroY, int& outX, int& outY);
