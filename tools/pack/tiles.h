#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "maps.h"

// Ground tiles from content/art/tiles/tileN.svg, one drawing a tile set. The drawing has a layer
// for each terrain, named by its key ("grass"), and optional edge layers that are laid over it
// where a neighbour is another terrain: "path-n", "path-e", "path-s", "path-w". An edge layer
// that is not drawn is the north one turned to face that side. Layers "grass~1", "grass~2", ...
// are variants of a terrain's plain ground, laid over it in ids no cell needs (see TerrainTiles);
// maps scatter them over cells that show no edge. Layers are drawn in a 32 x 32 box at the top
// left of the drawing.

namespace pack {

/// The quiet sides and free ids of every terrain, and the variants each drawn set offers.
/// Variant layers of unknown terrains, gaps in their numbers and more variants than a terrain
/// has free ids are faults.
std::vector<TerrainTiles> readTerrainTiles(const std::filesystem::path& contentRoot,
                                           const std::vector<Terrain>& terrains, Problems& problems);

/// Every tile of set `set` in tile id order (each terrain's 16 ids), or nothing when the set has
/// no drawing yet. Terrains the drawing leaves out are faults.
std::optional<std::vector<Bytes>> renderTileSet(const std::filesystem::path& contentRoot, int set,
                                                const World& world, Problems& problems);
/// The same for terrains alone, with no variants and every edge tile of its own.
std::optional<std::vector<Bytes>> renderTileSet(const std::filesystem::path& contentRoot, int set,
                                                const std::vector<Terrain>& terrains, Problems& problems);

}  // namespace pack
