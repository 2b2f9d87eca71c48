#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "game/data/cell.h"

// Every picture sheet with its named cells, for the tools that paint and check them.

struct NamedCell {
    std::string_view name;
    Cell cell;
    std::string_view caption;  // what is painted in it; empty for pure art
};

struct Sheet {
    std::string_view picture;  // the file in the bundle, such as "i_04.png"
    std::vector<NamedCell> cells;
};

/// The sheets whose cells the code cuts, each with the cells of its table in cells/.
std::span<const Sheet> sheets();
