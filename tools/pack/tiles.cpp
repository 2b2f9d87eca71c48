#include "tiles.h"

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
}  // namespace

std::optional<std::vector<Bytes>> renderTileSet(const fs::path& contentRoot, int set,
                                                const std::vector<Terrain>& terrains, Problems& problems) {
    const fs::path file = contentRoot / "art" / "tiles" / ("tile" + std::to_string(set) + ".svg");
    if (!fs::exists(file)) return std::nullopt;
    const Drawing drawing(file);
    if (!drawing.ok()) {
        problems.add(file, 0, drawing.error());
        return std::nullopt;
    }
    const PaletteRamps palette = readPaletteRamps(contentRoot / "art" / "palette.tsv");
    std::vector<Bytes> tiles;
    for (const Terrain& terrain : terrains) {
        bool reported = !drawing.hasLayer(terrain.key);
        if (reported)
            problems.add(file, 0, "the tile set has no layer \"" + terrain.key + "\" for that terrain");
        for (int variant = 0; variant < kTilesPerTerrain; ++variant) {
            Canvas tile(kTileSize, kTileSize);
            drawing.render(tile, terrain.key, {});
            for (const Edge& edge : kEdges) {
                if (!(variant & edge.bit)) continue;
                const std::string own = terrain.key + "-" + edge.suffix;
                if (drawing.hasLayer(own))
                    drawing.render(tile, own, {});
                else
                    drawing.render(
                        tile, terrain.key + "-n",
                        {.pivotX = kTileSize / 2.0, .pivotY = kTileSize / 2.0, .degrees = edge.degrees});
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
            tiles.push_back(encodeOpaqueImage(tile));
        }
    }
    return tiles;
}

}  // namespace pack
