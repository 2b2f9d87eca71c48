/*
 * Turns the CELL entries of title.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace TitleSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/title.def"
#undef CELL
}  // namespace TitleSheet
