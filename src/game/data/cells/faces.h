/*
 * Turns the CELL entries of faces.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace FacesSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/faces.def"
#undef CELL
}  // namespace FacesSheet
