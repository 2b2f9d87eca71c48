/*
 * Turns the CELL entries of items.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace ItemsSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/items.def"
#undef CELL
}  // namespace ItemsSheet
