/*
 * Turns the CELL entries of backdrop.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace BackdropSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/backdrop.def"
#undef CELL
}  // namespace BackdropSheet
