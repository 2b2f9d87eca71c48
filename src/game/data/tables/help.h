/*
 * Declares the 13-row help table, with a title and text per row.
 */
#pragma once

#include "game/data/column.h"

inline constexpr Table Help{"Help", 13, "help"};
inline TextColumn<Help> Help_strTitle{"strTitle"};
inline TextColumn<Help> Help_strText{"strText"};
