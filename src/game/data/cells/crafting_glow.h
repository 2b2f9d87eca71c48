/*
 * Turns the CELL entries of crafting_glow.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace CraftingGlowSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/crafting_glow.def"
#undef CELL
}  // namespace CraftingGlowSheet
