/*
 * Turns the CELL entries of skills.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace SkillsSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/skills.def"
#undef CELL
}  // namespace SkillsSheet
