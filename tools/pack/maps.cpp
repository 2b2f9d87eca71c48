/*
 * Turns the text sources of terrains, pieces and maps into the records and tile sets of the
 * bundle. readWorld reads terrains first, then pieces, then maps, because each kind refers to the
 * one before; a MapReader handles one source and returns nothing if it has a fault.
 * scatterVariants then rewrites the tile lists, and the checks run on that result. A pattern-built
 * map holds only piece ids and its own objects, and laidOutMap joins its pieces into one record
 * wherever whole cells are needed. buildMaps encodes a record for every id, filling in an inert
 * one where nothing was authored.
 */
#include "maps.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "runtime/arena_image.h"
#include "tiles.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

constexpr const char* kTerrainFile = "terrains.tsv";
// The side of the filler map for an id without a source. It has to equal kPieceSide, because the
// pattern-built form of that map is a single filler piece.
constexpr int kInertSide = 16;
/// Neighbours whose terrain differs, as the bits of a terrain's tile variant.
constexpr int kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;

// Splits on any run of white space, so a blank line gives an empty list; the callers use that to
// skip it.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) out.push_back(word);
    return out;
}

// Accepts a text only if the whole of it is a number that fits an int: "", "12x" and "+5" all
// fail. After a failure value may still have changed, as "12x" leaves 12 in it, so a caller must
// not go on to use it.
bool parseNumber(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// std::getline leaves the carriage return of a file with CRLF line ends. In a grid row it would
// count as one more cell.
std::string withoutReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// A terrain's place in the returned list is its number, and tile ids are computed from that
// number. Inserting or moving a line in the terrain file therefore renumbers the tiles of all
// terrains after it.
std::vector<Terrain> readTerrains(const Content& content, Problems& problems) {
    const fs::path file = content.root / "maps" / kTerrainFile;
    std::vector<Terrain> terrains;
    const auto text = content.mapFiles.find(kTerrainFile);
    if (text != content.mapFiles.end()) {
        std::istringstream in(text->second);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::vector<std::string> cells = words(withoutReturn(line));
            // A first word of "key" marks the column headings, so no terrain can have that name.
            if (cells.empty() || cells[0].starts_with('#') || cells[0] == "key") continue;
            Terrain terrain{.key = cells[0]};
            int colour = 0, height = 0, blocking = 0, edges = 0;
            if (cells.size() != 5 || cells[1].size() != 7 || cells[1][0] != '#' ||
                std::from_chars(cells[1].data() + 1, cells[1].data() + 7, colour, 16).ec != std::errc{} ||
                !parseNumber(cells[2], height) || height < 0 || height > 7 ||
                !parseNumber(cells[3], blocking) || blocking < 0 || blocking > 1 ||
                !parseNumber(cells[4], edges) || edges < 0 || edges > 1) {
                problems.add(file, number, "expected key, #rrggbb, height 0-7, blocking 0-1 and edges 0-1");
                continue;
            }
            // The second definition is reported but still appended. Lookups by key go on finding
            // the first one.
            if (std::ranges::any_of(terrains, [&](const Terrain& other) { return other.key == terrain.key; }))
                problems.add(file, number, "terrain \"" + terrain.key + "\" is defined twice");
            terrain.colour = static_cast<uint32_t>(colour);
            terrain.info = {height, blocking == 1};
            terrain.edges = edges == 1;
            terrains.push_back(terrain);
        }
    }
    // There is at least one terrain from here on, so terrain number 0 is a valid index. layGrid
    // relies on this when it puts 0 in cells it cannot resolve.
    if (terrains.empty()) terrains.push_back({.key = "floor", .colour = 0x707068});
    return terrains;
}

// Gives the first terrain with this key, or -1. The -1 equals no terrain number in a grid, so
// comparing cells with it simply never matches.
int terrainOf(const std::vector<Terrain>& terrains, const std::string& key) {
    const auto it =
        std::ranges::find_if(terrains, [&](const Terrain& terrain) { return terrain.key == key; });
    return it == terrains.end() ? -1 : static_cast<int>(it - terrains.begin());
}

/// Turns a grid of terrain numbers into a record: edge variants, then the record's own tile list.
TileRecord layTerrain(const std::vector<Terrain>& terrains, const std::vector<std::vector<int>>& grid) {
    // The grid must be rectangular, since its first row gives the width for all of them; layGrid
    // pads or cuts its rows before it calls this.
    TileRecord record;
    record.height = static_cast<int>(grid.size());
    record.width = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    // A door is drawn as a piece of its house's front, so the walls above and beside it go on as
    // if it were wall: no second front over the door, no corner posts against its frame.
    const int houseWall = terrainOf(terrains, std::string(kHouseWall));
    const int doorway = terrainOf(terrains, std::string(kDoorway));
    auto differs = [&](int x, int y, int terrain, int side) {
        // The map's border is no edge: the ground goes on beyond it.
        if (x < 0 || y < 0 || x >= record.width || y >= record.height) return false;
        const int other = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
        // The exception runs one way. A house wall directly below a doorway still shows its north
        // edge, and a doorway's own comparison with the wall beside it is unchanged.
        if (terrain == houseWall && other == doorway && side != kNorth) return false;
        return other != terrain;
    };
    for (int y = 0; y < record.height; ++y)
        for (int x = 0; x < record.width; ++x) {
            const int terrain = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
            int variant = 0;
            // A terrain without edges keeps variant 0 whatever surrounds it. Otherwise each
            // differing side adds its bit: other ground to the north and west gives 1 + 8 = 9, and
            // the tile is the terrain's first tile plus 9.
            if (terrains[static_cast<size_t>(terrain)].edges)
                variant = (differs(x, y - 1, terrain, kNorth) ? kNorth : 0) |
                          (differs(x + 1, y, terrain, kEast) ? kEast : 0) |
                          (differs(x, y + 1, terrain, kSouth) ? kSouth : 0) |
                          (differs(x - 1, y, terrain, kWest) ? kWest : 0);
            const int tile = terrain * kTilesPerTerrain + variant;
            // Cells store a place in the record's own tile list, which grows in the order of first
            // use. Tiles 32, 41, 32 give the list {32, 41} and the ground 0, 1, 0. The place is
            // stored in one byte; finish holds the list's length against the tile limit
            // afterwards.
            auto it = std::ranges::find(record.tileIds, tile);
            if (it == record.tileIds.end()) it = record.tileIds.insert(it, tile);
            record.ground.push_back(static_cast<uint8_t>(it - record.tileIds.begin()));
            record.info.push_back(terrains[static_cast<size_t>(terrain)].info);
        }
    return record;
}

/// Whether the first line that says anything is "piece ...".
bool isPieceSource(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> parts = words(line);
        // A source with nothing but comments and blank lines counts as a map here, and MapReader
        // then reports that its head is missing.
        if (!parts.empty() && !parts[0].starts_with('#')) return parts[0] == "piece";
    }
    return false;
}

// A square of one repeated tile, without objects. The tile list holds one entry because the
// ground's zeros are places in that list.
TileRecord inertRecord(int side) {
    TileRecord record{.width = side, .height = side, .tileIds = {0}};
    record.ground.assign(static_cast<size_t>(side * side), 0);
    record.info.assign(static_cast<size_t>(side * side), CellInfo{});
    return record;
}

/// One map or piece source, read section by section.
class MapReader {
public:
    // Keeps references, so the content, the world and the problem list must outlive the reader.
    // The world must already hold the terrains, and for a pattern-built map the pieces too. A
    // reader serves for one source: read moves the map out and resets none of the other state.
    MapReader(const Content& content, const World& world, fs::path file, Problems& problems)
        : content_(content), world_(world), file_(std::move(file)), problems_(problems) {}

    std::optional<AuthoredMap> read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        std::string section;
        for (number_ = 1; std::getline(in, line); ++number_) {
            line = withoutReturn(line);
            const std::vector<std::string> parts = words(line);
            // A grid or legend may use '#' itself, so comments stand only outside them.
            const bool literal = section == "grid" || section == "legend";
            // Blank lines are skipped in every section, the grid included, so a row of spaces is
            // dropped and does not count towards the height.
            if (parts.empty() || (!literal && parts[0].starts_with('#'))) continue;
            // A section word alone on its line opens that section wherever it stands. A grid row
            // spelled exactly like one of these words would end the grid.
            if (parts.size() == 1 && (parts[0] == "legend" || parts[0] == "grid" || parts[0] == "pieces" ||
                                      parts[0] == "objects")) {
                section = parts[0];
                continue;
            }
            if (section.empty())
                readHead(parts);
            else if (section == "legend")
                readLegend(parts);
            else if (section == "grid")
                grid_.push_back({line, number_});
            else if (section == "pieces")
                pieceRows_.push_back({parts, number_});
            else
                readObject(parts);
        }
        // Without a head there is no id, and finish needs one to look up how the map is stored.
        if (map_.id < 0) {
            fail(1, "expected \"map ID KEY\" or \"piece ID KEY\" first");
            return std::nullopt;
        }
        return finish() ? std::optional(std::move(map_)) : std::nullopt;
    }

private:
    struct Line {
        std::string text;
        int number;
    };
    struct Words {
        std::vector<std::string> parts;
        int number;
    };

    // Notes the fault and lets reading go on, so that one run reports as many faults as it can.
    // The cleared flag makes finish refuse the map in the end.
    void fail(int line, const std::string& reason) {
        problems_.add(file_, line, reason);
        ok_ = false;
    }

    void readHead(const std::vector<std::string>& parts) {
        int id = -1;
        if (parts.size() != 3 || (parts[0] != "map" && parts[0] != "piece") || !parseNumber(parts[1], id)) {
            fail(number_, "expected \"map ID KEY\" or \"piece ID KEY\"");
            return;
        }
        map_.isPiece = parts[0] == "piece";
        // The filler piece's own id is kept out of the authors' range, so a source cannot replace
        // the piece that fills gaps.
        const int limit = map_.isPiece ? kFillerPiece - 1 : kMapIds - 1;
        if (id < 0 || id > limit)
            fail(number_, parts[0] + " id " + parts[1] + " is not within 0-" + std::to_string(limit));
        // An id out of range is stored all the same. The failure above makes finish stop before it
        // uses the id as an index.
        map_.id = id;
        map_.key = parts[2];
        map_.file = file_;
    }

    void readLegend(const std::vector<std::string>& parts) {
        if (parts.size() != 2 || parts[0].size() != 1) {
            fail(number_, "expected a legend line \"CHARACTER TERRAIN\"");
            return;
        }
        const int terrain = terrainOf(world_.terrains, parts[1]);
        if (terrain < 0) fail(number_, "unknown terrain \"" + parts[1] + "\"");
        // A character listed twice takes the later terrain.
        legend_[parts[0][0]] = terrain;
    }

    // A number is returned as it stands, in the table or not, so the caller has to check the
    // range. Any other text is looked up as a row key, and a table that was not read gives -1.
    int resolve(const Table& table, const std::string& text) {
        int id = -1;
        if (parseNumber(text, id)) return id;
        const auto rows = content_.tables.find(std::string(table.name));
        return rows == content_.tables.end() ? -1 : rows->second.rowOf(text);
    }

    void readObject(const std::vector<std::string>& parts) {
        static const std::map<std::string, MapObjectKind> kKinds = {{"npc", MapObjectKind::Npc},
                                                                    {"monster", MapObjectKind::MonsterSpawn},
                                                                    {"object", MapObjectKind::MapObject}};
        int x = 0, y = 0;
        const auto kind = parts.size() == 4 ? kKinds.find(parts[0]) : kKinds.end();
        if (kind == kKinds.end() || !parseNumber(parts[2], x) || !parseNumber(parts[3], y)) {
            fail(number_, "expected an object line \"npc|monster|object ID-OR-KEY X Y\"");
            return;
        }
        int id = -1;
        // The loader reads an NPC's or a monster's rows by the id it finds here: one past its table
        // would read beyond the table's texts.
        const Table* rows = nullptr;
        if (kind->second == MapObjectKind::Npc) rows = &NPCData;
        if (kind->second == MapObjectKind::MonsterSpawn) rows = &Monster;
        if (rows) id = resolve(*rows, parts[1]);
        // Plain objects have no table here, so only a number will do. The reset matters because a
        // text such as "12x" leaves 12 in id although it fails to parse.
        if (kind->second == MapObjectKind::MapObject && !parseNumber(parts[1], id)) id = -1;
        if (id < 0 || id > 255 || (rows && !rows->contains(id))) {
            fail(number_, "unknown " + parts[0] + " \"" + parts[1] + "\"");
            return;
        }
        // The position is not tested yet: the sections may come in any order, so the map's size is
        // known only in finish. The line number is kept for the message given there.
        objects_.push_back({.entry = {id, static_cast<int>(kind->second), x, y}, .number = number_});
    }

    // Runs only after the source was read without a fault, so every legend entry is a real terrain
    // by now. Faults found here are reported by row, and the grid is still completed so that the
    // later steps can index it.
    void layGrid() {
        std::vector<std::vector<int>> cells;
        for (const Line& row : grid_) {
            if (row.text.size() != grid_[0].text.size()) fail(row.number, "the grid's rows differ in length");
            std::vector<int> terrains;
            // One unknown character is reported per row, so a wrong legend does not flood the
            // list.
            bool reported = false;
            for (char c : row.text) {
                const auto it = legend_.find(c);
                if (it == legend_.end() && !reported) {
                    fail(row.number, std::string("'") + c + "' is not in the legend");
                    reported = true;
                }
                terrains.push_back(it == legend_.end() ? 0 : std::max(it->second, 0));
            }
            // Brings the row to the length of the first one, cutting the excess or filling with
            // terrain 0. The faulty map is refused anyway, but layTerrain would read past a
            // shorter row.
            terrains.resize(grid_[0].text.size(), 0);
            cells.push_back(std::move(terrains));
        }
        map_.tiles = layTerrain(world_.terrains, cells);
        checkDoorways(cells);
    }

    /// A doorway is drawn as part of a house front, so it stands under the house's wall and opens
    /// onto ground the party can step on. Cells beyond the grid belong to other pieces.
    void checkDoorways(const std::vector<std::vector<int>>& cells) {
        const int doorway = terrainOf(world_.terrains, std::string(kDoorway));
        const int houseWall = terrainOf(world_.terrains, std::string(kHouseWall));
        // Without a doorway terrain no cell can be one. If only the house wall is missing from the
        // terrains, every doorway below the first row is reported, since no cell above can match.
        if (doorway < 0) return;
        for (size_t y = 0; y < cells.size(); ++y)
            for (size_t x = 0; x < cells[y].size(); ++x) {
                if (cells[y][x] != doorway) continue;
                const std::string at = " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                // A doorway in the first row passes this test, and one in the last row passes the
                // next, because the neighbour may lie in the adjoining piece.
                if (y > 0 && cells[y - 1][x] != houseWall)
                    fail(grid_[y].number, "the doorway at" + at + " has no house wall above it");
                if (y + 1 < cells.size() &&
                    world_.terrains[static_cast<size_t>(cells[y + 1][x])].info.blocking)
                    fail(grid_[y].number, "the doorway at" + at + " opens onto blocked ground");
            }
    }

    // Writes piece ids row by row. laidOutMap finds a piece's place from its position in this list
    // and the width, so the rows must be equally long.
    void layPieces() {
        map_.patterned.height = static_cast<int>(pieceRows_.size()) * kPieceSide;
        map_.patterned.width =
            pieceRows_.empty() ? 0 : static_cast<int>(pieceRows_[0].parts.size()) * kPieceSide;
        for (const Words& row : pieceRows_) {
            if (row.parts.size() != pieceRows_[0].parts.size())
                fail(row.number, "the rows of pieces differ in length");
            for (const std::string& key : row.parts) {
                // Searches the pieces read so far by key, which is why readWorld goes through all
                // piece sources before the first map.
                const auto piece = std::ranges::find_if(
                    world_.pieces, [&](const auto& entry) { return entry.second.key == key; });
                if (piece == world_.pieces.end()) fail(row.number, "unknown piece \"" + key + "\"");
                // An unknown key still takes up its place, as the filler piece, so the pieces
                // after it do not shift while the rest is checked.
                map_.patterned.pieces.push_back(piece == world_.pieces.end() ? kFillerPiece : piece->first);
            }
        }
    }

    // Chooses the form the map is stored in, builds it, and only then tests what depends on the
    // size: the sides, the tile count and the objects' positions. It returns false after any
    // fault, and read then drops the map.
    bool finish() {
        // A head with an id out of range ends here, before that id indexes MapPatternInfo.
        if (!ok_) return false;
        // Piece ids are numbered apart from map ids, so the map table must not be asked about a
        // piece.
        const bool patterned = !map_.isPiece && MapPatternInfo[static_cast<size_t>(map_.id)] == 1;
        if (patterned && !grid_.empty())
            fail(grid_[0].number,
                 "map " + std::to_string(map_.id) + " is built from pieces: give \"pieces\", not a grid");
        if (!patterned && !pieceRows_.empty())
            fail(pieceRows_[0].number, std::to_string(map_.id) + " is stored whole: give a grid, not pieces");
        if (!ok_) return false;
        int width = 0, height = 0;
        if (patterned) {
            layPieces();
            width = map_.patterned.width;
            height = map_.patterned.height;
            // Testing the width for 0 is enough: a row of pieces has at least one word, so the
            // height is 0 only when the width is.
            if (width == 0 || width > kMaxMapSide || height > kMaxMapSide)
                fail(1, "a pattern-built map is 1-3 pieces a side, not " +
                            std::to_string(width / kPieceSide) + " x " + std::to_string(height / kPieceSide));
        } else {
            layGrid();
            width = map_.tiles.width;
            height = map_.tiles.height;
            const int side = map_.isPiece ? kPieceSide : kMaxMapSide;
            // A piece must have the exact size because laidOutMap copies a full square from it. A
            // map stored whole may have any size up to the limit. An empty grid comes through as 0
            // x 0 and fails here.
            if (map_.isPiece ? width != side || height != side
                             : width < 1 || height < 1 || width > side || height > side)
                fail(grid_.empty() ? 1 : grid_[0].number,
                     "the grid is " + std::to_string(width) + " x " + std::to_string(height) + "; " +
                         (map_.isPiece ? "a piece is 16 x 16" : "a map is 1-48 a side"));
            const size_t tileLimit = map_.isPiece ? kMaxPieceTiles : kMaxMapTiles;
            if (map_.tiles.tileIds.size() > tileLimit)
                fail(1, "it uses " + std::to_string(map_.tiles.tileIds.size()) + " tiles, more than " +
                            std::to_string(tileLimit));
        }
        // The objects go into the form that will be encoded; the other one stays empty.
        std::vector<MapObjectEntry>& objects = patterned ? map_.patterned.objects : map_.tiles.objects;
        for (const auto& [entry, number] : objects_) {
            // Positions count from 0, so on a map 16 cells wide x may be 0 to 15 and 16 is
            // refused.
            if (entry.x < 0 || entry.y < 0 || entry.x >= width || entry.y >= height)
                fail(number, "(" + std::to_string(entry.x) + ", " + std::to_string(entry.y) +
                                 ") lies outside the " + std::to_string(width) + " x " +
                                 std::to_string(height) + " map");
            objects.push_back(entry);
        }
        return ok_;
    }

    struct PlacedObject {
        MapObjectEntry entry;
        int number;
    };

    const Content& content_;
    const World& world_;
    fs::path file_;
    Problems& problems_;
    AuthoredMap map_;
    std::map<char, int> legend_;
    std::vector<Line> grid_;
    std::vector<Words> pieceRows_;
    // Objects wait here with their line numbers until finish knows the map's size.
    std::vector<PlacedObject> objects_;
    // The line being read. Faults found later use the numbers saved with the rows and objects
    // instead.
    int number_ = 0;
    // Goes from true to false at the first fault and never back.
    bool ok_ = true;
};

/// A cell's lot in the scatter of ground variants: fixed by the record and the cell alone, so
/// that every build lays the same tiles.
uint32_t cellLot(bool piece, int id, int x, int y) {
    // The id, y and x take separate bits while both coordinates are below 256, so two cells of a
    // record start from different values. The seed differs for pieces and maps, so piece 3 and map
    // 3 are not laid alike.
    uint32_t h = (piece ? 0x9E3779B9u : 0x85EBCA6Bu) ^ (static_cast<uint32_t>(id) << 16) ^
                 (static_cast<uint32_t>(y) << 8) ^ static_cast<uint32_t>(x);
    // The shifts and multiplications spread small differences over all bits, so that neighbouring
    // cells get unrelated lots. The arithmetic is unsigned and wraps by definition. A change to
    // any of these constants lays all scattered ground anew.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

/// Of a thousand cells that may take a variant, each variant takes this many (four at the most
/// share their part), so that the plain ground stays the most common: half the cells or more.
constexpr int kVariantShare = 125;
constexpr int kSharedVariants = 4;

/// The variant (1 on) that a cell with lot `lot` takes among `drawn`, or 0 for the plain ground.
int variantChoice(uint32_t lot, int drawn) {
    if (drawn <= 0) return 0;
    // With 2 variants the share is 250 of 1000; with 4 or more it stays at 500.
    const int share = std::min(drawn, kSharedVariants) * kVariantShare;
    const int roll = static_cast<int>(lot % 1000);
    // Splits the share evenly among the variants. With 2 drawn, rolls 0-124 give 1, 125-249 give 2
    // and the rest 0. With 6 drawn, a roll of 499 gives 499 * 6 / 500 + 1 = 6, so the result never
    // exceeds drawn.
    return roll < share ? roll * drawn / share + 1 : 0;
}

/// `laid` with each cell's quiet sides left out and, where `drawn` (variants by terrain) allows,
/// ground variants scattered over cells that show no edge. Never two alike side by side.
TileRecord withVariants(const World& world, const TileRecord& laid, bool piece, int id,
                        const std::vector<int>& drawn) {
    TileRecord out = laid;
    // The list is built afresh so that it holds only tiles still in use. The places stored in out
    // become stale with this, so every ground and upper cell has to be written again below.
    out.tileIds.clear();
    auto indexOf = [&](int tile) {
        auto it = std::ranges::find(out.tileIds, tile);
        if (it == out.tileIds.end()) it = out.tileIds.insert(it, tile);
        return static_cast<uint8_t>(it - out.tileIds.begin());
    };
    auto plainTile = [&](int tile) {
        const size_t terrain = static_cast<size_t>(tile / kTilesPerTerrain);
        if (tile < 0 || terrain >= world.tiles.size()) return tile;
        // Clears the side bits that make no difference to this terrain's picture. Variant 9 (north
        // and west) with a quiet west side becomes variant 1, so the two share one entry in the
        // tile list.
        return tile & ~world.tiles[terrain].quietSides;
    };
    // The variant taken by each cell, 0 for plain. Cells are visited row by row, so the left and
    // upper neighbours are settled when a cell compares itself with them.
    std::vector<int> choices(laid.ground.size(), 0);
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x) {
            const size_t cell = static_cast<size_t>(y * laid.width + x);
            int tile = plainTile(laid.tileIds[laid.ground[cell]]);
            const int terrain = tile / kTilesPerTerrain;
            // Only a cell that shows no edge once its quiet sides are gone can take a variant.
            // With an empty drawn list this never holds, and the result is the plain version.
            if (tile % kTilesPerTerrain == 0 && static_cast<size_t>(terrain) < drawn.size()) {
                int choice = variantChoice(cellLot(piece, id, x, y), drawn[static_cast<size_t>(terrain)]);
                // The test compares choices, not terrains, so equal choices on two different
                // terrains side by side also turn the second cell plain.
                if ((x > 0 && choices[cell - 1] == choice) ||
                    (y > 0 && choices[cell - static_cast<size_t>(laid.width)] == choice))
                    choice = 0;
                choices[cell] = choice;
                if (choice) tile = variantTile(world, terrain, choice);
            }
            out.ground[cell] = indexOf(tile);
        }
    // Upper cells lose their quiet sides like the ground but take no scattered variant. Their
    // places are read from the old list and written for the new one.
    for (UpperCell& upper : out.upper)
        upper.tile = indexOf(plainTile(laid.tileIds[static_cast<size_t>(upper.tile)]));
    return out;
}

/// The tile set that shows `map`, as the loader picks its file.
int tileSetOf(int map) {
    const int kind = MapTileKind[static_cast<size_t>(map)];
    // Kinds outside the range of the tile set files fall back to set 0.
    return kind >= 1 && kind < kTileSetFiles ? kind : 0;
}

/// Lays the ground variants into every authored map and piece. A piece takes only the variants
/// that every tile set it is shown in draws; a record that variants would take past its tile
/// limit, or a pattern-built map past its own, keeps its plain ground.
void scatterVariants(World& world) {
    // The tile sets in which each piece appears, gathered from all pattern-built maps before any
    // piece is changed.
    std::map<int, std::set<int>> pieceSets;
    for (const auto& [id, map] : world.maps)
        if (MapPatternInfo[static_cast<size_t>(id)] == 1)
            for (int piece : map.patterned.pieces) pieceSets[piece].insert(tileSetOf(id));
    auto drawnIn = [&](const std::set<int>& sets) {
        std::vector<int> drawn(world.tiles.size(), 0);
        for (size_t t = 0; t < drawn.size() && !sets.empty(); ++t) {
            // Starts from an upper bound and takes the least over the sets: if one set draws 3
            // variants of a terrain and another 1, the piece may use 1. Without sets, as for a
            // piece no map uses, all stay 0 and the ground stays plain.
            drawn[t] = kTilesPerTerrain;
            for (int set : sets)
                drawn[t] = std::min(drawn[t], world.tiles[t].variantsDrawn[static_cast<size_t>(set)]);
        }
        return drawn;
    };
    // Lays the map both ways and keeps the varied one if it fits the limit, or if it is no longer
    // than the plain one. The plain version is returned so that a piece can still be put back
    // later.
    auto vary = [&](AuthoredMap& map, const std::set<int>& sets, size_t limit) {
        const TileRecord plain = withVariants(world, map.tiles, map.isPiece, map.id, {});
        TileRecord varied = withVariants(world, map.tiles, map.isPiece, map.id, drawnIn(sets));
        map.tiles = varied.tileIds.size() <= limit || varied.tileIds.size() <= plain.tileIds.size()
                        ? std::move(varied)
                        : plain;
        return plain;
    };
    std::map<int, TileRecord> plainPieces;
    for (auto& [id, piece] : world.pieces) plainPieces[id] = vary(piece, pieceSets[id], kMaxPieceTiles);
    for (auto& [id, map] : world.maps)
        if (MapPatternInfo[static_cast<size_t>(id)] == 0) vary(map, {tileSetOf(id)}, kMaxMapTiles);
    // Pieces that each fit their own limit can exceed the map's limit once joined, as their tile
    // lists are merged. This has to run after all pieces are varied, since it measures the joined
    // map.
    for (const auto& [id, map] : world.maps) {
        if (MapPatternInfo[static_cast<size_t>(id)] == 0 ||
            laidOutMap(world, id).tileIds.size() <= kMaxMapTiles)
            continue;
        // A piece put back to plain ground changes in every map that uses it, not just in this
        // one.
        for (int piece : map.patterned.pieces)
            if (plainPieces.contains(piece)) world.pieces.at(piece).tiles = plainPieces.at(piece);
    }
}

/// Per-map limits of the loader's pools that a map file can break by itself.
void checkObjectCounts(const World& world, int map, const fs::path& file, Problems& problems) {
    constexpr int kMaxNpcs = 30, kMaxSpawns = 60;
    // Counting on the laid-out map includes the objects that come with the pieces: a piece used
    // three times counts three times.
    const TileRecord laid = laidOutMap(world, map);
    const auto count = [&](MapObjectKind kind) {
        return std::ranges::count_if(
            laid.objects, [&](const MapObjectEntry& o) { return o.kind == static_cast<int>(kind); });
    };
    // NPCs and plain objects share the same slots, so they are counted together.
    const auto npcs = count(MapObjectKind::Npc) + count(MapObjectKind::MapObject);
    const auto spawns = count(MapObjectKind::MonsterSpawn);
    if (npcs > kMaxNpcs)
        problems.add(
            file, 0,
            std::to_string(npcs) + " NPCs and objects, more than the " + std::to_string(kMaxNpcs) + " slots");
    if (spawns > kMaxSpawns)
        problems.add(file, 0,
                     std::to_string(spawns) + " spawn points, more than " + std::to_string(kMaxSpawns));
    // A map stored whole was already held against this limit by its reader. For a pattern-built
    // map this is the first look at the merged list of its pieces.
    if (laid.tileIds.size() > kMaxMapTiles)
        problems.add(file, 0,
                     "its pieces use " + std::to_string(laid.tileIds.size()) + " tiles, more than " +
                         std::to_string(kMaxMapTiles));
}

/// A person, chest or spawn point set on a wall, rock or deep water can never be reached: the
/// chest stays shut for good and the spawn's monsters stand where no blow can land.
void checkObjectGround(const World& world, int map, const fs::path& file, Problems& problems) {
    const TileRecord laid = laidOutMap(world, map);
    for (const MapObjectEntry& object : laid.objects) {
        // Plain objects may stand on blocking cells; NPCs and spawn points go on to the test.
        if (object.kind == static_cast<int>(MapObjectKind::MapObject)) continue;
        // A position outside the map has no entry in info and would index past it.
        if (object.x < 0 || object.y < 0 || object.x >= laid.width || object.y >= laid.height) continue;
        bool blocked = laid.info[static_cast<size_t>(object.y * laid.width + object.x)].blocking;
        // An upper cell can block on its own even where the ground below it is open.
        for (const UpperCell& upper : laid.upper)
            if (upper.x == object.x && upper.y == object.y && upper.info.blocking) blocked = true;
        if (blocked)
            problems.add(file, 0,
                         std::string(object.kind == static_cast<int>(MapObjectKind::Npc) ? "an NPC"
                                                                                         : "a spawn point") +
                             " stands on blocked ground at (" + std::to_string(object.x) + ", " +
                             std::to_string(object.y) + ")");
    }
}

/// The game drops tiles outside every tile group from the list, which shifts the cells after them.
void checkTileGroups(const Content& content, const World& world, Problems& problems) {
    const auto groups = content.tables.find(std::string(TileGrp.name));
    auto covered = [&](int tile) {
        // Without the table only tile 0 passes, so any other tile is reported.
        if (groups == content.tables.end()) return tile == 0;
        const std::vector<int>& begin = groups->second.cells.at(std::string(TileGrp_nBegin.field));
        const std::vector<int>& end = groups->second.cells.at(std::string(TileGrp_nEnd.field));
        for (size_t g = 0; g < begin.size(); ++g)
            if (begin[g] <= tile && tile <= end[g]) return true;
        return false;
    };
    for (const auto* list : {&world.maps, &world.pieces})
        for (const auto& [id, map] : *list)
            for (int tile : map.tiles.tileIds)
                if (!covered(tile)) {
                    // One report is enough for a source; its remaining tiles are not tested.
                    problems.add(map.file, 0, "tile " + std::to_string(tile) + " lies in no row of TileGrp");
                    break;
                }
}

/// A map's file key and its row in MapInfo name the same map.
void checkMapKeys(const Content& content, const World& world, Problems& problems) {
    const auto info = content.tables.find(std::string(MapInfo.name));
    if (info == content.tables.end()) return;
    for (const auto& [id, map] : world.maps) {
        if (!MapInfo.contains(id)) continue;
        const std::string& key = info->second.keys[static_cast<size_t>(id)];
        // An empty key in the table makes no claim about the map's name, so the map's own key
        // stands.
        if (!key.empty() && key != map.key)
            problems.add(
                map.file, 1,
                "map " + std::to_string(id) + " is \"" + key + "\" in MapInfo, not \"" + map.key + "\"");
    }
}

// The set must be below kTileSetFiles, as it indexes the tints directly. The result holds red,
// green and blue in the low 24 bits and leaves the top byte 0.
uint32_t tinted(uint32_t colour, int set, int shade) {
    // Each tile set is the same terrains in another light: plain, snow, sand, forest, stone, dusk.
    static const int kTint[kTileSetFiles][3] = {{0, 0, 0},      {30, 30, 50}, {40, 25, -10},
                                                {-25, -5, -25}, {-5, -5, 5},  {15, -20, 25}};
    uint32_t out = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 16 - 8 * channel;
        const int value = static_cast<int>((colour >> shift) & 255) + kTint[set][channel] + shade;
        // Clamping keeps a channel from spilling into the next one. A red of 240 in set 1 becomes
        // 270 and is stored as 255.
        out |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift;
    }
    return out;
}

/// A ground tile: the terrain's colour, a light speckle, and a dark border on each differing side.
Bytes tileImage(const Terrain& terrain, int variant, int set) {
    // The order matters: 0 is the ground, 1 the border, 2 the speckle, and the pixels below refer
    // to the colours by these numbers.
    const uint32_t colours[] = {tinted(terrain.colour, set, 0), tinted(terrain.colour, set, -60),
                                tinted(terrain.colour, set, 25)};
    // Byte 5 is 0, so colour 0 is drawn and not see-through, and the last byte is the count of
    // palette colours that follow.
    Bytes out{static_cast<uint8_t>(kArenaImageFirstColouredKind), kTileSize, kTileSize, 0, 0, 0, 3};
    for (uint32_t colour : colours)
        for (int shift : {16, 8, 0}) out.push_back(static_cast<uint8_t>(colour >> shift));
    constexpr int kBorder = 3;
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            const bool border =
                ((variant & kNorth) && y < kBorder) || ((variant & kSouth) && y >= kTileSize - kBorder) ||
                ((variant & kWest) && x < kBorder) || ((variant & kEast) && x >= kTileSize - kBorder);
            // Depends on the position within the tile alone, so all tiles carry the same pattern.
            // Pixel (2, 6) is a speckle, for instance: 14 + 78 = 92 = 4 * 23. Where a border
            // crosses one, the border wins.
            const bool speckle = ((x * 7 + y * 13) % 23) == 0;
            out.push_back(border ? 1 : speckle ? 2 : 0);
        }
    return out;
}
}  // namespace

// Hands back a world even when there were faults; a source with a fault is missing from it, so the
// caller has to look at the problems.
World readWorld(const Content& content, Problems& problems) {
    World world;
    world.terrains = readTerrains(content, problems);
    world.tiles = readTerrainTiles(content.root, world.terrains, problems);
    // Pieces first: maps refer to them by key.
    std::vector<std::pair<fs::path, const std::string*>> sources;
    // The list points into content.mapFiles instead of copying the texts. The terrain file and
    // names that start with a dot are no map sources.
    for (const auto& [name, text] : content.mapFiles)
        if (name != kTerrainFile && !name.starts_with('.'))
            sources.push_back({content.root / "maps" / name, &text});
    for (const bool pieces : {true, false})
        for (const auto& [file, text] : sources) {
            if (isPieceSource(*text) != pieces) continue;
            std::optional<AuthoredMap> map = MapReader(content, world, file, problems).read(*text);
            if (!map) continue;
            auto& list = map->isPiece ? world.pieces : world.maps;
            // The first source read for an id is kept and the later one reported. Maps and pieces
            // have separate lists, so a map and a piece may share a number.
            if (list.contains(map->id)) {
                problems.add(file, 1,
                             (map->isPiece ? "piece " : "map ") + std::to_string(map->id) +
                                 " is also authored in " + list.at(map->id).file.filename().string());
                continue;
            }
            const int id = map->id;
            list.emplace(id, std::move(*map));
        }
    // Must come before the checks, which count and look up the tiles that are really laid, the
    // scattered variants among them.
    scatterVariants(world);
    for (const auto& [id, map] : world.maps) {
        checkObjectCounts(world, id, map.file, problems);
        checkObjectGround(world, id, map.file, problems);
    }
    checkTileGroups(content, world, problems);
    checkMapKeys(content, world, problems);
    return world;
}

// choice counts from 1, as 0 means plain ground. If terrain 2 has the free variants {3, 7}, choice
// 2 gives its first tile plus 7. An unknown terrain or a choice beyond the list gives -1.
int variantTile(const World& world, int terrain, int choice) {
    if (terrain < 0 || static_cast<size_t>(terrain) >= world.tiles.size()) return -1;
    const std::vector<int>& free = world.tiles[static_cast<size_t>(terrain)].freeVariants;
    if (choice < 1 || static_cast<size_t>(choice) > free.size()) return -1;
    return terrain * kTilesPerTerrain + free[static_cast<size_t>(choice - 1)];
}

// Returns a copy, so a caller may change it without touching the world. The map id indexes
// MapPatternInfo and must be within the map ids. An id nobody authored gives an inert map.
TileRecord laidOutMap(const World& world, int map) {
    if (MapPatternInfo[static_cast<size_t>(map)] == 0) {
        const auto it = world.maps.find(map);
        return it == world.maps.end() ? inertRecord(kInertSide) : it->second.tiles;
    }
    const auto it = world.maps.find(map);
    PatternMapRecord patterned{.width = kInertSide, .height = kInertSide, .pieces = {kFillerPiece}};
    if (it != world.maps.end()) patterned = it->second.patterned;
    TileRecord out{.width = patterned.width, .height = patterned.height};
    const size_t cells = static_cast<size_t>(out.width * out.height);
    out.ground.assign(cells, 0);
    out.info.assign(cells, CellInfo{});
    const int across = patterned.width / kPieceSide;
    for (size_t block = 0; block < patterned.pieces.size(); ++block) {
        const auto piece = world.pieces.find(patterned.pieces[block]);
        // The filler piece has no source, so it comes out as inert ground here.
        const TileRecord tiles = piece == world.pieces.end() ? inertRecord(kPieceSide) : piece->second.tiles;
        // Blocks run left to right, then down. In a map 3 pieces across, block 4 is the second of
        // the second row and starts at (16, 16).
        const int x0 = static_cast<int>(block) % across * kPieceSide,
                  y0 = static_cast<int>(block) / across * kPieceSide;
        for (int y = 0; y < kPieceSide; ++y)
            for (int x = 0; x < kPieceSide; ++x) {
                const size_t from = static_cast<size_t>(y * kPieceSide + x);
                const size_t to = static_cast<size_t>((y0 + y) * out.width + x0 + x);
                // Each piece numbers its tiles by its own list, so the stored place cannot be
                // copied. It is turned back into a tile id and looked up in the joined map's list,
                // which holds a tile once however many pieces use it.
                const int tile = tiles.tileIds[tiles.ground[from]];
                auto found = std::ranges::find(out.tileIds, tile);
                if (found == out.tileIds.end()) found = out.tileIds.insert(found, tile);
                out.ground[to] = static_cast<uint8_t>(found - out.tileIds.begin());
                out.info[to] = tiles.info[from];
            }
        for (MapObjectEntry object : tiles.objects) {
            object.x = placedCoordinate(object.x, x0);
            object.y = placedCoordinate(object.y, y0);
            out.objects.push_back(object);
        }
    }
    // The map's own objects already count from the map's corner and follow those of the pieces.
    out.objects.insert(out.objects.end(), patterned.objects.begin(), patterned.objects.end());
    return out;
}

void buildMaps(const Content& content, Bundle& bundle, Problems& problems) {
    const World world = readWorld(content, problems);
    std::vector<Bytes> maps, pieces;
    // Every id gets a record, authored or not, so that a record's position in the file is its id.
    // Leaving one out would shift all the maps after it.
    for (int id = 0; id < kMapIds; ++id) {
        const auto it = world.maps.find(id);
        if (MapPatternInfo[static_cast<size_t>(id)] == 1)
            maps.push_back(encodePatternMapRecord(
                it != world.maps.end()
                    ? it->second.patterned
                    : PatternMapRecord{.width = kInertSide, .height = kInertSide, .pieces = {kFillerPiece}}));
        else
            maps.push_back(
                encodeTileRecord(it != world.maps.end() ? it->second.tiles : inertRecord(kInertSide)));
    }
    // The same rule holds for pieces: maps name them by number, so the gaps are filled with inert
    // ground, the filler piece's included if its id lies in this range.
    for (int id = 0; id < kPatternIds; ++id) {
        const auto it = world.pieces.find(id);
        pieces.push_back(
            encodeTileRecord(it != world.pieces.end() ? it->second.tiles : inertRecord(kPieceSide)));
    }
    RecordFiles mapFiles = encodeRecordFiles(maps), pieceFiles = encodeRecordFiles(pieces);
    bundle.files[kMapIndexFile] = std::move(mapFiles.index);
    bundle.files[kMapDataFile] = std::move(mapFiles.data);
    bundle.files[kPatternIndexFile] = std::move(pieceFiles.index);
    bundle.files[kPatternDataFile] = std::move(pieceFiles.data);

    for (int set = 0; set < kTileSetFiles; ++set) {
        std::optional<std::vector<Bytes>> images = renderTileSet(content.root, set, world, problems);
        if (!images) {
            images.emplace();
            // The nesting gives the order that tile ids count in, terrain * kTilesPerTerrain +
            // variant, so an image's position is its tile id.
            for (const Terrain& terrain : world.terrains)
                for (int variant = 0; variant < kTilesPerTerrain; ++variant)
                    images->push_back(tileImage(terrain, variant, set));
            ++bundle.placeholders;  // drawn from the terrain colours until the set is painted
        }
        bundle.files["tile" + std::to_string(set) + ".dat"] = encodeTileSet(*images);
    }
}

}  // namespace pack
