/*
 * Turns the CELL entries of pad_diagram.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace PadDiagramSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/pad_diagram.def"
#undef CELL
}  // namespace PadDiagramSheet
