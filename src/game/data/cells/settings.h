/*
 * Turns the CELL entries of settings.def into constexpr rectangles, leaving out captions.
 */
#pragma once

#include "game/data/cell.h"

namespace SettingsSheet {
#define CELL(name, x, y, width, height, caption) inline constexpr Cell name{x, y, width, height};
#include "game/data/cells/settings.def"
#undef CELL
}  // namespace SettingsSheet
