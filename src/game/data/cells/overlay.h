/*
 * Turns the CELL entries of overlay.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace OverlaySheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/overlay.def"
#undef CELL
}  // namespace OverlaySheet
