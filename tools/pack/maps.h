#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bundle.h"
#include "game/data/map_records.h"

// The world from content/maps: the terrains (terrains.tsv), and one text file a map or pattern
// piece. A plain map or a piece is a character grid with a legend of terrains; a pattern-built map
// is a grid of piece keys. Edge and corner tiles are chosen from each cell's neighbours:
//
//     map 238 creation_stage        or: piece 4 meadow_pond
//     legend                        (a pattern-built map has "pieces" and rows of piece keys)
//     . grass
//     # cliff
//     grid
//     #######
//     #.....#
//     objects
//     npc 12 3 4                    kind, id or key, x, y; kinds: npc, monster, object
//
// Lines starting with '#' are comments, except in the legend and the grid, where '#' is a cell.
// Every map id that nobody authored becomes a small inert map of the first terrain.

namespace pack {

/// Tile ids a terrain takes: one for each set of neighbours that differ (north 1, east 2, south 4,
/// west 8), so that a terrain's ids are the same in every tile set.
inline constexpr int kTilesPerTerrain = 16;
/// The piece that inert pattern-built maps are made of; it cannot be authored.
inline constexpr int kFillerPiece = 255;
/// The terrain of the houses' outer walls, which shows its front on its south edge, and the door
/// set into such a front: walls above and beside a doorway draw no edge towards it.
inline constexpr std::string_view kHouseWall = "wall";
inline constexpr std::string_view kDoorway = "doorway";
/// Steps up or down to another map; pack wants a warp to show one, a doorway or an opening.
inline constexpr std::string_view kStairs = "stairs";

struct Terrain {
    std::string key;
    uint32_t colour = 0x808080;  // 0xRRGGBB
    CellInfo info;
    bool edges = false;  // draws a border where it meets another terrain
};

/// What a map or piece file says, laid out as the game reads it.
struct AuthoredMap {
    std::filesystem::path file;
    int id = -1;
    std::string key;
    bool isPiece = false;
    TileRecord tiles;            // a plain map or a piece
    PatternMapRecord patterned;  // a pattern-built map
};

/// What the tile sets offer a terrain beyond its edge tiles: ground variants, drawn as layers
/// "KEY~1", "KEY~2", ... over the plain ground, in ids of the terrain's 16 that no cell needs.
/// A non-edged terrain needs only its first id; an edged one frees the ids of every neighbour
/// set that includes a quiet side, one whose edge layer draws nothing in every drawn set, since
/// such a cell looks the same as with that side left out.
struct TerrainTiles {
    int quietSides = 0;                              // neighbour bits whose edge draws nothing
    std::vector<int> freeVariants;                   // neighbour sets no cell is laid with, in id order
    std::array<int, kTileSetFiles> variantsDrawn{};  // "KEY~N" layers of each set, N from 1
};

struct World {
    std::vector<Terrain> terrains;
    std::vector<TerrainTiles> tiles;    // by terrain
    std::map<int, AuthoredMap> maps;    // by id
    std::map<int, AuthoredMap> pieces;  // by id
};

/// Reads terrains.tsv and every map and piece source of the content, checking them against the
/// limits of the game's loader.
World readWorld(const Content& content, Problems& problems);
/// The map, pattern and tile set files, with padding for the ids nobody authored.
void buildMaps(const Content& content, Bundle& bundle, Problems& problems);

/// The id that variant `choice` (1 for "KEY~1") of `terrain` takes, or -1 when it has none.
int variantTile(const World& world, int terrain, int choice);

/// The tile record that the game lays for `map`, pieces put together; for checks and budgets.
TileRecord laidOutMap(const World& world, int map);

}  // namespace pack
