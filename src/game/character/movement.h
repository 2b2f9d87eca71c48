#pragma once

#include "runtime/pool.h"

// Standing and stepping on the map grid, key movement with side steps and pushing idle allies
// aside, following a stored path, and the bounded greedy path search.

inline constexpr int kPathListSize = 100;
/// Cells the path search has given up on (x << 8 | y); shared with the world's free-cell search.
extern Pool<int, kPathListSize> Path_nList;
extern int Path_nCount;

/// The neighbour of (x, y) in direction d: 0 down, 1 left, 2 up, 3 right.
void Map_GetTileFromDirection(int d, int& x, int& y);

/// Inside the map, at a height the character can reach, and not blocking.
bool Char_CheckMoveWithTile(int row, int x, int y);
/// The cell test, and nobody else stands there.
bool Char_CheckMoveNormal(int row, int x, int y);
/// The normal test for every cell of the body placed at (x, y).
bool Char_CheckMoveWithSize(int row, int x, int y);
bool Char_CheckMove(int row, int x, int y);

bool Char_MoveByLoc(int row, int x, int y);
bool Char_MoveByDir(int row, int x, int y, int d);
/// One player step; an idle ally is pushed aside and a wall is slid along.
bool Char_MoveByKey(int row, int d);
/// The side step around the blocked cell (tx, ty) for a move in direction d, or -1.
int Char_FindBestDirection(int row, int x, int y, int tx, int ty, int d);
/// An idle character makes room for one coming in direction d.
bool Char_MoveAside(int row, int d);
/// One step along the stored path; a blocked step is tried again next time.
bool Char_MoveAsPath(int row);
/// Moves the character's body in the object grid.
void Char_SetLocation(int row, int x, int y);
/// A path of up to 29 steps toward (tx, ty), ending once within `stop` of it.
void Char_SetPath(int row, int tx, int ty, int stop);

bool Path_CheckAlready(int x, int y);
/// False (nothing added) when the list is full.
bool Path_AddUsed(int x, int y);
