/*
 * Turns the CELL entries of pad.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace PadSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/pad.def"
#undef CELL
}  // namespace PadSheet
