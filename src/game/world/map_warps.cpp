/*
 * Builds the current map's warps from the warp table and works out where a walk over a map's edge
 * leads. Warp_Make turns each matching row end into a WarpEnd, and addWarp settles the arrival
 * cell before Map_SetWarp packs it into two words and flags the grid cell. The grid, Map_nID and
 * Map_nPrevID must therefore be in place first. Edge links are not stored: Map_GetNextMap searches
 * their table on every call.
 */
#include "game/world/map_warps.h"

#include "game/character/movement.h"
#include "game/data/tables/maps.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"

Pool<uint32_t, kMaxMapWarps> Map_nWarpParam1;
Pool<uint32_t, kMaxMapWarps> Map_nWarpParam2;
int Map_nWarpCount = 0;

namespace {

/// The home map, entered only back from where the party came.
constexpr int kHomeMap = 0;

/// One end of a warp row, seen from the map it lies on.
struct WarpEnd {
    int x, y, sdir;
    int destination, ax, ay, ddir;
};

WarpEnd fromFirstEnd(int row) {
    return {MapWarp_nX1[row], MapWarp_nY1[row], MapWarp_nDir1[row], MapWarp_nMap2[row],
            MapWarp_nX2[row], MapWarp_nY2[row], MapWarp_nDir2[row]};
}

// A row stores its facings for travel from the first end to the second. Going back swaps the ends
// and turns both facings round: with four directions, 1 becomes 3 and 3 becomes 1.
WarpEnd fromSecondEnd(int row) {
    return {
        MapWarp_nX2[row], MapWarp_nY2[row], (MapWarp_nDir2[row] + 2) % Direction::kCount, MapWarp_nMap1[row],
        MapWarp_nX1[row], MapWarp_nY1[row], (MapWarp_nDir1[row] + 2) % Direction::kCount};
}

/// Arrival steps one cell off the far warp cell, so that the party does not warp straight back;
/// an equal facing other than down keeps the cell as it is.
void addWarp(WarpEnd end) {
    if (end.sdir != end.ddir || end.ddir == Direction::kDown)
        Map_GetTileFromDirection(end.ddir, end.ax, end.ay);
    Map_SetWarp(end.x, end.y, end.sdir, end.destination, end.ax, end.ay, end.ddir, kWarpSound);
}

// On the home map just the warps to Map_nPrevID pass; on other maps each end does.
bool allowedFromHome(int destination) {
    return Map_nID != kHomeMap || destination == Map_nPrevID;
}

template <class Field>
int warpField(const Pool<uint32_t, kMaxMapWarps>& words, int i) {
    // Only an index outside the pool gives -1. A slot past Map_nWarpCount that was reset reads as
    // 0, which is also a map id, so loops must stop at the count.
    return words.contains(i) ? Field::get(words[i]) : kNone;
}

bool inRange(int value, int begin, int end) {
    return begin <= value && value <= end;
}
}  // namespace

void Map_SetWarp(int x, int y, int sdir, int map, int ax, int ay, int ddir, int sound) {
    // Must come before the grid write: cells outside the map count as blocking, so this also keeps
    // the index below in bounds.
    if (Map_nWarpCount >= kMaxMapWarps || Map_IsBlocking(x, y)) return;
    MapCellWord::Warp::set(Map_nTileIndex[y * kMapMaxTiles + x], true);
    uint32_t first = 0, second = 0;
    // Each field is eight bits wide, so values must lie in 0 to 255. Map 3, sdir 1, ddir 2 and
    // sound 14 pack to 0x0301020E.
    MapWarpEntry::Map::set(first, map);
    MapWarpEntry::SDir::set(first, sdir);
    MapWarpEntry::DDir::set(first, ddir);
    MapWarpEntry::Sound::set(first, sound);
    MapWarpEntry::SX::set(second, x);
    MapWarpEntry::SY::set(second, y);
    MapWarpEntry::DX::set(second, ax);
    MapWarpEntry::DY::set(second, ay);
    Map_nWarpParam1[Map_nWarpCount] = first;
    Map_nWarpParam2[Map_nWarpCount] = second;
    ++Map_nWarpCount;
}

// Appends without clearing, so Warp_Reset has to run before the warps are made anew. A row with
// both ends on this map gives two warps.
void Warp_Make() {
    for (int row = 0; row < MapWarp.rows; ++row) {
        if (MapWarp_nMap1[row] == Map_nID) {
            const WarpEnd end = fromFirstEnd(row);
            if (!allowedFromHome(end.destination)) continue;
            addWarp(end);
        }
        if (MapWarp_nMap2[row] == Map_nID) {
            const WarpEnd end = fromSecondEnd(row);
            if (allowedFromHome(end.destination)) addWarp(end);
        }
    }
}

// The warp flags in the grid cells are not touched here.
void Warp_Reset() {
    Map_nWarpParam1.fill(0);
    Map_nWarpParam2.fill(0);
    Map_nWarpCount = 0;
}

int Warp_GetMap(int i) {
    return warpField<MapWarpEntry::Map>(Map_nWarpParam1, i);
}
int Warp_GetSDir(int i) {
    return warpField<MapWarpEntry::SDir>(Map_nWarpParam1, i);
}
int Warp_GetDDir(int i) {
    return warpField<MapWarpEntry::DDir>(Map_nWarpParam1, i);
}
int Warp_GetSound(int i) {
    return warpField<MapWarpEntry::Sound>(Map_nWarpParam1, i);
}
int Warp_GetSX(int i) {
    return warpField<MapWarpEntry::SX>(Map_nWarpParam2, i);
}
int Warp_GetSY(int i) {
    return warpField<MapWarpEntry::SY>(Map_nWarpParam2, i);
}
int Warp_GetDX(int i) {
    return warpField<MapWarpEntry::DX>(Map_nWarpParam2, i);
}
int Warp_GetDY(int i) {
    return warpField<MapWarpEntry::DY>(Map_nWarpParam2, i);
}

int Warp_Find(int x, int y) {
    for (int i = 0; i < Map_nWarpCount; ++i)
        if (Warp_GetSX(i) == x && Warp_GetSY(i) == y) return i;
    return kNone;
}

// The first matching row wins, with ranges inclusive at both ends. Only the position along the
// edge is checked, so the caller must know that the hero is leaving the map. On -1 outX and outY
// stay unwritten.
int Map_GetNextMap(int map, int dir, int heroX, int heroY, int& outX, int& outY) {
    constexpr int kWestOfSecond = 0;  // map 1 lies west of map 2; else north of it
    for (int row = 0; row < MapLink.rows; ++row) {
        const int first = MapLink_nMap1[row], second = MapLink_nMap2[row];
        const bool across = MapLink_nDirection[row] == kWestOfSecond;
        const int begin1 = MapLink_nBegin1[row], end1 = MapLink_nEnd1[row];
        const int begin2 = MapLink_nBegin2[row], end2 = MapLink_nEnd2[row];
        if (map == first) {
            if (dir == Direction::kRight && across && inRange(heroY, begin1, end1)) {
                outX = 0;
                // Keeps the hero's offset along the shared edge: with begin1 10, begin2 5 and
                // heroY 12 he arrives at row 7.
                outY = begin2 + heroY - begin1;
                return second;
            }
            if (dir == Direction::kDown && !across && inRange(heroX, begin1, end1)) {
                outX = begin2 + heroX - begin1;
                outY = 0;
                return second;
            }
        } else if (map == second) {
            if (dir == Direction::kLeft && across && inRange(heroY, begin2, end2)) {
                outX = kLinkLastCell;
                outY = begin1 + heroY - begin2;
                return first;
            }
            if (dir == Direction::kUp && !across && inRange(heroX, begin2, end2)) {
                outX = begin1 + heroX - begin2;
                outY = kLinkLastCell;
                return first;
            }
        }
    }
    return kNone;
}
