/*
 * Turns the CELL entries of labels.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace LabelsSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/labels.def"
#undef CELL
}  // namespace LabelsSheet
