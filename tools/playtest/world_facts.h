#pragma once

#include <vector>

#include "game/data/map_records.h"

// What the players of the playtest program read of the world without loading it: the objects a
// map's record places, and the chapter whose region holds a map.

namespace playtest {

/// The objects of a map's record (its pieces' and its own), at the cells the loader places them.
std::vector<MapObjectEntry> mapObjects(int map);

/// The chapter (from 1, and 8 for the far shore) whose region holds the map, by the world's map id
/// blocks; a map named by a later chapter belongs to it. 0 for the heroes' room and the side blocks.
int chapterOfMap(int map);

}  // namespace playtest
