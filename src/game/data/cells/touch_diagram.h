/*
 * Turns the CELL entries of touch_diagram.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace TouchDiagramSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/touch_diagram.def"
#undef CELL
}  // namespace TouchDiagramSheet
