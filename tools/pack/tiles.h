#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "maps.h"

// Ground tiles from content/art/tiles/tileN.svg, one drawing a tile set. The drawing has a layer
// for each terrain, named by its key ("grass"), and optional edge layers that are laid over it
// where a neighbour is another terrain: "path-n", "path-e", "path-s", "path-w". An edge layer
// that is not drawn is the north one turned to face that side. Layers are drawn in a 32 x 32
// box at the top left of the drawing.

namespace pack {

/// Every tile of set `set` in tile id order (each terrain's 16 edge variants), or nothing when
/// the set has no drawing yet. Terrains the drawing leaves out are faults.
std::optional<std::vector<Bytes>> renderTileSet(const std::filesystem::path& contentRoot, int set,
                                                const std::vector<Terrain>& terrains, Problems& problems);

}  // namespace pack
