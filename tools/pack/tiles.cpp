/*
 * Turns the SVG drawing of a tile set into encoded ground tiles, where the position of a tile
 * within its terrain's group is the set of sides with a different neighbour. readTerrainTiles
 * looks across all sets at once: it finds the sides whose edge layers draw nothing, frees the ids
 * that contain such a side, and counts the variant layers that fill them. renderTileSet then
 * paints one set and looks those results up in world.tiles by terrain index, so both lists must
 * keep the same order. Most faults are added to Problems without stopping the work, so that one
 * run can report several.
 */
#include "tiles.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "raster.h"
#include "runtime/arena_image.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

struct Edge {
    int bit;
    const char* suffix;
    double degrees;  // the north edge turned to this side
};
// Neighbour bits as the map layout sets them: north 1, east 2, south 4, west 8. South is laid
// first, so that a facade or bank below is overlapped by the sides and the top.
const Edge kEdges[] = {{4, "s", 180}, {1, "n", 0}, {2, "e", 90}, {8, "w", 270}};
constexpr char kVariantMark = '~';
constexpr int kAllSides = 1 | 2 | 4 | 8;

fs::path tileSetFile(const fs::path& contentRoot, int set) {
    return contentRoot / "art" / "tiles" / ("tile" + std::to_string(set) + ".svg");
}

std::string variantLayer(const std::string& key, int choice) {
    return key + kVariantMark + std::to_string(choice);
}

/// Lays the edge of `terrain` that faces `edge` over the tile.
void renderEdge(const Drawing& drawing, Canvas& tile, const std::string& key, const Edge& edge) {
    // Turning about the centre of the tile maps the square onto itself, so the north strip lands
    // exactly on the wanted side.
    const std::string own = key + "-" + edge.suffix;
    if (drawing.hasLayer(own))
        drawing.render(tile, own, {});
    else
        drawing.render(tile, key + "-n",
                       {.pivotX = kTileSize / 2.0, .pivotY = kTileSize / 2.0, .degrees = edge.degrees});
}

/// The sides of `key` whose edge leaves every pixel of a tile as it was.
int quietSidesIn(const Drawing& drawing, const std::string& key) {
    int quiet = 0;
    for (const Edge& edge : kEdges) {
        // Each side gets a fresh canvas, so that a pixel with any alpha can only come from that
        // one edge. A side without a layer of its own is judged by the turned north layer, just as
        // it will be drawn.
        Canvas alone(kTileSize, kTileSize);
        renderEdge(drawing, alone, key, edge);
        if (std::ranges::none_of(alone.pixels, [](uint32_t pixel) { return (pixel >> 24) != 0; }))
            quiet |= edge.bit;
    }
    return quiet;
}

/// The numbers of the variant layers the drawing's text names, by terrain key.
std::map<std::string, std::set<int>> variantLayersOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // The key may not contain '~', so "grass~2" splits into "grass" and 2, while a plain
    // id="grass" does not match. A number that occurs twice is kept once.
    static const std::regex kId(R"(\bid="([^"~]+)~([0-9]+)\")");
    std::map<std::string, std::set<int>> found;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kId); it != std::sregex_iterator();
         ++it)
        found[(*it)[1].str()].insert(std::stoi((*it)[2].str()));
    return found;
}
}  // namespace

std::vector<TerrainTiles> readTerrainTiles(const fs::path& contentRoot, const std::vector<Terrain>& terrains,
                                           Problems& problems) {
    std::vector<TerrainTiles> tiles(terrains.size());
    // Starts with all sides and loses bits with each drawing, because the sets share one numbering
    // of ids: a side stays quiet only if no drawn set shows anything there. If one set leaves 5
    // (north, south) and another 12 (south, west), 5 & 12 leaves 4, south.
    std::vector<int> quiet(terrains.size(), kAllSides);
    bool anyDrawn = false;
    std::vector<std::map<std::string, std::set<int>>> layers(kTileSetFiles);
    for (int set = 0; set < kTileSetFiles; ++set) {
        const fs::path file = tileSetFile(contentRoot, set);
        if (!fs::exists(file)) continue;
        const Drawing drawing(file);
        if (!drawing.ok()) continue;  // renderTileSet reports it
        anyDrawn = true;
        for (size_t t = 0; t < terrains.size(); ++t)
            if (terrains[t].edges) quiet[t] &= quietSidesIn(drawing, terrains[t].key);
        // Sets without a usable drawing keep an empty map, so the loop over terrains below finds
        // no variants for them.
        layers[static_cast<size_t>(set)] = variantLayersOf(file);
        for (const auto& layer : layers[static_cast<size_t>(set)]) {
            const std::string& key = layer.first;
            if (std::ranges::none_of(terrains, [&](const Terrain& terrain) { return terrain.key == key; }))
                problems.add(file, 0, "variant layers \"" + key + kVariantMark + "N\" name no terrain");
        }
    }
    for (size_t t = 0; t < terrains.size(); ++t) {
        TerrainTiles& own = tiles[t];
        // Without a drawing nothing is known to be quiet: every neighbour set keeps its own id.
        own.quietSides = terrains[t].edges && anyDrawn ? quiet[t] : 0;
        // Id 0 stays the plain ground, hence the start at 1. With south (4) quiet, the free ids
        // are 4 to 7 and 12 to 15. Their order matters: renderTileSet takes the position in this
        // list as the variant number.
        for (int sides = 1; sides < kTilesPerTerrain; ++sides)
            if (!terrains[t].edges || (sides & own.quietSides)) own.freeVariants.push_back(sides);
        for (int set = 0; set < kTileSetFiles; ++set) {
            const auto numbers = layers[static_cast<size_t>(set)].find(terrains[t].key);
            if (numbers == layers[static_cast<size_t>(set)].end()) continue;
            const fs::path file = tileSetFile(contentRoot, set);
            // Counts the unbroken run from 1. Layers 1, 2 and 4 give 2 against a set of 3, which
            // is a fault, and layer 4 goes unused.
            int drawn = 0;
            while (numbers->second.contains(drawn + 1)) ++drawn;
            if (drawn != static_cast<int>(numbers->second.size()))
                problems.add(file, 0,
                             "the variants of \"" + terrains[t].key + "\" must be numbered from " +
                                 variantLayer(terrains[t].key, 1) + " on without a gap");
            if (drawn > static_cast<int>(own.freeVariants.size())) {
                problems.add(
                    file, 0,
                    "\"" + terrains[t].key + "\" has room for " + std::to_string(own.freeVariants.size()) +
                        " variants, not " + std::to_string(drawn) +
                        (terrains[t].edges ? " (only sides whose edge layer is empty free ids)" : ""));
                // Cut to the room there is, so that variantsDrawn does not exceed the list of free
                // ids even after a fault.
                drawn = static_cast<int>(own.freeVariants.size());
            }
            own.variantsDrawn[static_cast<size_t>(set)] = drawn;
        }
    }
    return tiles;
}

std::optional<std::vector<Bytes>> renderTileSet(const fs::path& contentRoot, int set, const World& world,
                                                Problems& problems) {
    const fs::path file = tileSetFile(contentRoot, set);
    if (!fs::exists(file)) return std::nullopt;
    const Drawing drawing(file);
    if (!drawing.ok()) {
        problems.add(file, 0, drawing.error());
        return std::nullopt;
    }
    const PaletteRamps palette = readPaletteRamps(contentRoot / "art" / "palette.tsv");
    std::vector<Bytes> tiles;
    for (size_t t = 0; t < world.terrains.size(); ++t) {
        const Terrain& terrain = world.terrains[t];
        // True from the start when the layer is missing, since pixels left clear for that reason
        // would otherwise be reported as a second fault.
        bool reported = !drawing.hasLayer(terrain.key);
        if (reported)
            problems.add(file, 0, "the tile set has no layer \"" + terrain.key + "\" for that terrain");
        for (int sides = 0; sides < kTilesPerTerrain; ++sides) {
            Canvas tile(kTileSize, kTileSize);
            drawing.render(tile, terrain.key, {});
            int choice = 0;
            // The overload for terrains alone passes a World without tiles; choice then stays 0
            // and the edges are drawn for each id.
            if (t < world.tiles.size()) {
                const TerrainTiles& own = world.tiles[t];
                const auto free = std::ranges::find(own.freeVariants, sides);
                // The free id at position p shows variant p + 1, if this set draws that many. With
                // free ids 4, 5, 6 and two variants drawn, 4 and 5 get "~1" and "~2", while 6 is
                // drawn with its edges.
                if (free != own.freeVariants.end() &&
                    free - own.freeVariants.begin() < own.variantsDrawn[static_cast<size_t>(set)])
                    choice = static_cast<int>(free - own.freeVariants.begin()) + 1;
            }
            if (choice > 0) {
                // A variant stands only where no edge is drawn: the plain ground with its layer.
                drawing.render(tile, variantLayer(terrain.key, choice), {});
            } else {
                for (const Edge& edge : kEdges)
                    if (sides & edge.bit) renderEdge(drawing, tile, terrain.key, edge);
            }
            snapToPalette(tile, palette);
            // Ground is drawn opaque, straight over whatever was there.
            bool holes = false;
            for (uint32_t& pixel : tile.pixels)
                if ((pixel >> 24) == 0) {
                    holes = true;
                    pixel = 0xFF000000u;
                }
            if (holes && !reported) {
                problems.add(
                    file, 0,
                    "tiles of \"" + terrain.key + "\" leave pixels clear; ground must cover its cell");
                reported = true;
            }
            // Tiles are appended even after a fault, because the index is the tile id: terrain 2
            // with sides 5 is tile 2 * 16 + 5 = 37, and a gap would shift all that follow.
            tiles.push_back(encodeOpaqueImage(tile));
        }
    }
    return tiles;
}

std::optional<std::vector<Bytes>> renderTileSet(const fs::path& contentRoot, int set,
                                                const std::vector<Terrain>& terrains, Problems& problems) {
    return renderTileSet(contentRoot, set, World{.terrains = terrains}, problems);
}

}  // namespace pack
