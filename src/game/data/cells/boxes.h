/*
 * Turns the CELL entries of boxes.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace BoxesSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/boxes.def"
#undef CELL
}  // namespace BoxesSheet
