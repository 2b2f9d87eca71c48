/*
 * Turns the CELL entries of frames.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace FramesSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/frames.def"
#undef CELL
}  // namespace FramesSheet
