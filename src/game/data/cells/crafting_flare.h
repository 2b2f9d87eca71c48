/*
 * Turns the CELL entries of crafting_flare.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace CraftingFlareSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/crafting_flare.def"
#undef CELL
}  // namespace CraftingFlareSheet
