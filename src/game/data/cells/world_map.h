/*
 * Turns the CELL entries of world_map.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace WorldMapSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/world_map.def"
#undef CELL
}  // namespace WorldMapSheet
