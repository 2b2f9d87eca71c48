#pragma once

// Finding a free cell near a point: beside it for something dropped, or through a crowd for someone
// placed.

/// A neighbour of (x, y) to put something on: a free one, else one with an item, else one with a
/// character, else (x, y) itself. The first direction tried is random.
void Map_GetSafeLocation(int x, int y, int& outX, int& outY);
/// A free cell reached from (x, y) by walking over passable cells that others hold, trying the
/// directions in the order the facing `dir` sets. False when none lies within reach.
bool Map_FindBestLoc(int x, int y, int dir, int& outX, int& outY);
