/*
 * Reads the authored content and writes a PNG picture of each authored map, drawn at half the size
 * of its tiles. writeMapPictures decodes a tile set the first time a map asks for it, then hands
 * the decoded tiles to drawMap together with the laid-out map and its quest spawn cells. drawMap
 * paints in layers, ground, upper cells, hatching, then rings, and a later layer covers the
 * earlier ones. Faults found on the way gather in one list, which is printed at the end and
 * decides the return value; the pictures are written in spite of them.
 */
#include "map_pictures.h"

#include <cstdio>
#include <map>
#include <optional>

#include "content.h"
#include "game/data/tables/quests.h"
#include "maps.h"
#include "raster.h"
#include "runtime/arena_image.h"
#include "tiles.h"

namespace pack {
namespace {

constexpr int kCell = kTileSize / 2;  // each tile is drawn at half its size

// Marks a cell for which no decoded tile picture was found, so that a gap in the tile set stands
// out.
constexpr uint32_t kMissingTile = 0xFFFF00FF;
constexpr uint32_t kNpcMark = 0xFFFFD84A;
constexpr uint32_t kObjectMark = 0xFF4AB8FF;
constexpr uint32_t kSpawnMark = 0xFFFF4A4A;
constexpr uint32_t kHatch = 0xFF000000;

/// A tile of a tile set, as pixels of 0xAARRGGBB, top row first.
struct TilePixels {
    int width = 0, height = 0;
    // A pixel left at 0 has no alpha and counts as see-through; drawTile skips it.
    std::vector<uint32_t> pixels;
};

/// Reads an arena image into pixels; nothing when the bytes do not hold one.
std::optional<TilePixels> pixelsOf(const Bytes& image) {
    // The lines below read the head, the palette and the pixels by position without testing the
    // length, so a faulty image has to end the call here.
    if (arenaImageProblem(image)) return std::nullopt;
    const int width = image[1], height = image[2], colours = image[6];
    const bool transparent = image[5] != 0;
    // The palette, three bytes a colour, follows the head, and the pixels follow the palette at
    // one byte each. With 3 colours the first pixel lies 9 bytes past the head.
    const size_t firstPixel = kArenaImageHeadSize + static_cast<size_t>(colours) * 3;
    TilePixels out{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height))};
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const int index = image[firstPixel + i];
        // Index 0 is see-through only if the head says so. The pixel then keeps the 0 it was
        // created with.
        if (transparent && index == 0) continue;
        const size_t at = kArenaImageHeadSize + static_cast<size_t>(index) * 3;
        out.pixels[i] =
            0xFF000000u | uint32_t{image[at]} << 16 | uint32_t{image[at + 1]} << 8 | image[at + 2];
    }
    return out;
}

/// Draws a tile at half size, averaging each 2 x 2 block of its opaque pixels.
void drawTile(Canvas& canvas, const TilePixels* tile, int cellX, int cellY) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            uint32_t red = 0, green = 0, blue = 0, opaque = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx, sy = 2 * y + dy;
                    // Samples beyond a tile smaller than the full size are left out of the
                    // average. Without a tile all four samples are skipped, and the missing colour
                    // is painted below.
                    if (!tile || sx >= tile->width || sy >= tile->height) continue;
                    const uint32_t pixel = tile->pixels[static_cast<size_t>(sy * tile->width + sx)];
                    if (!(pixel >> 24)) continue;
                    red += pixel >> 16 & 0xFF, green += pixel >> 8 & 0xFF, blue += pixel & 0xFF, ++opaque;
                }
            if (!tile) {
                canvas.at(cellX * kCell + x, cellY * kCell + y) = kMissingTile;
            } else if (opaque >= 2) {
                // With fewer than two opaque samples of the four the canvas keeps what it had, so
                // the ground shows through the holes of an upper tile. Two opaque samples with red
                // 200 and 100 give 150: the sum is divided by the opaque count, not by four.
                canvas.at(cellX * kCell + x, cellY * kCell + y) =
                    0xFF000000u | (red / opaque) << 16 | (green / opaque) << 8 | (blue / opaque);
            }
        }
}

// Draws diagonals four pixels apart. The bound on i + j keeps them inside the cell, so
// neighbouring cells are untouched.
void hatch(Canvas& canvas, int cellX, int cellY) {
    for (int i = 0; i < kCell; i += 4)
        for (int j = 0; j + i < kCell; ++j) {
            canvas.at(cellX * kCell + i + j, cellY * kCell + j) = kHatch;
            // The same line mirrored below the main diagonal; at i = 0 both would be the same
            // pixels.
            if (i) canvas.at(cellX * kCell + j, cellY * kCell + i + j) = kHatch;
        }
}

// Works on squared distance from the cell's centre: 16 to 36 is the coloured band, 37 to 49 a
// black rim that sets it off from the tiles. The offset (4, 4) gives 32 and is coloured, (6, 1)
// gives 37 and is black, (5, 5) gives 50 and is left alone.
void ring(Canvas& canvas, int cellX, int cellY, uint32_t colour) {
    const int cx = cellX * kCell + kCell / 2, cy = cellY * kCell + kCell / 2;
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x) {
            const int d = x * x + y * y;
            const int px = cx + x, py = cy + y;
            // A ring near the map's border may reach past the canvas; those pixels are dropped.
            if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
            if (d >= 16 && d <= 36)
                canvas.at(px, py) = colour;
            else if (d > 36 && d <= 49)
                canvas.at(px, py) = 0xFF000000;
        }
}

/// The tiles where running quests bring monsters onto a map: its bosses, among others.
std::vector<std::pair<int, int>> questSpawnCells(const Content& content, int map) {
    const TableRows& rows = content.tables.at(std::string(QuestGen.name));
    const std::vector<int> onMap = columnValues(content, QuestGen_nMap),
                           kind = columnValues(content, QuestGen_nType),
                           x = columnValues(content, QuestGen_nX), y = columnValues(content, QuestGen_nY);
    constexpr int kSpawnsMonster = 1;
    std::vector<std::pair<int, int>> out;
    for (int row = 0; row < QuestGen.rows; ++row) {
        const size_t r = static_cast<size_t>(row);
        if (rows.lineOf(row) && onMap[r] == map && kind[r] == kSpawnsMonster && x[r] >= 0)
            out.emplace_back(x[r], y[r]);
    }
    return out;
}

Canvas drawMap(const TileRecord& laid, const std::vector<std::optional<TilePixels>>& tiles,
               const std::vector<std::pair<int, int>>& questSpawns) {
    // A map without cells still gets a picture, one cell in size.
    Canvas canvas(std::max(laid.width, 1) * kCell, std::max(laid.height, 1) * kCell);
    // Goes from a place in the map's own tile list to a tile id and from there to the decoded
    // picture. A failure at either step gives null, which drawTile paints in the missing colour.
    auto tileAt = [&](size_t listIndex) -> const TilePixels* {
        if (listIndex >= laid.tileIds.size()) return nullptr;
        const int id = laid.tileIds[listIndex];
        return id >= 0 && static_cast<size_t>(id) < tiles.size() && tiles[static_cast<size_t>(id)]
                   ? &*tiles[static_cast<size_t>(id)]
                   : nullptr;
    };
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x) {
            const size_t cell = static_cast<size_t>(y * laid.width + x);
            drawTile(canvas, tileAt(laid.ground[cell]), x, y);
        }
    for (const UpperCell& upper : laid.upper)
        if (upper.x < laid.width && upper.y < laid.height)
            drawTile(canvas, tileAt(static_cast<size_t>(upper.tile)), upper.x, upper.y);
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x)
            if (laid.info[static_cast<size_t>(y * laid.width + x)].blocking) hatch(canvas, x, y);
    // The rings come after the hatching so that a mark on a blocking cell stays readable.
    for (const MapObjectEntry& object : laid.objects) {
        if (object.x >= laid.width || object.y >= laid.height) continue;
        const uint32_t colour = object.kind == static_cast<int>(MapObjectKind::Npc)            ? kNpcMark
                                : object.kind == static_cast<int>(MapObjectKind::MonsterSpawn) ? kSpawnMark
                                                                                               : kObjectMark;
        ring(canvas, object.x, object.y, colour);
    }
    for (const auto& [x, y] : questSpawns)
        if (x < laid.width && y < laid.height) ring(canvas, x, y, kSpawnMark);
    return canvas;
}

}  // namespace

int writeMapPictures(const std::filesystem::path& contentRoot, const std::filesystem::path& folder) {
    Problems problems;
    const Content content = readContent(contentRoot, problems);
    const World world = readWorld(content, problems);
    std::filesystem::create_directories(folder);
    std::map<int, std::vector<std::optional<TilePixels>>> tileSets;
    for (const auto& [id, map] : world.maps) {
        const int set = MapTileKind[static_cast<size_t>(id)];
        if (!tileSets.contains(set)) {
            // The entry exists before rendering is tried. A set that cannot be rendered therefore
            // stays an empty list, is not tried again for the next map, and its maps come out in
            // the missing colour.
            std::vector<std::optional<TilePixels>>& decoded = tileSets[set];
            if (const auto images = renderTileSet(contentRoot, set, world, problems))
                for (const Bytes& image : *images) decoded.push_back(pixelsOf(image));
        }
        const Bytes png =
            encodePng(drawMap(laidOutMap(world, id), tileSets[set], questSpawnCells(content, id)));
        char name[64];
        // Map 7 with the key "village" becomes map_007_village.png. A name longer than the buffer
        // is cut short, not written past its end.
        std::snprintf(name, sizeof name, "map_%03d_%s.png", id, map.key.c_str());
        writeIfChanged(folder / name, {reinterpret_cast<const char*>(png.data()), png.size()});
    }
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace pack
