/*
 * Checks that map sources become tile records which the game can read back. Some tests look at the
 * laid-out world in memory; others write a bundle to a temporary folder, point the game's
 * resources at it and read through the game's own functions. Tile ids run through it all: a
 * terrain's row times pack::kTilesPerTerrain, plus a mask of the sides that draw an edge, 1 north,
 * 2 east, 4 south and 8 west, with variants of the plain ground in ids that no edge needs. The
 * folder the game reads from is set globally, so the lifetimes of written bundles must not
 * overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/data/tables/maps.h"
#include "game/world/map_files.h"
#include "host/files.h"
#include "pack/fixture.h"
#include "pack/maps.h"
#include "pack/tiles.h"
#include "pack/verdict.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "runtime/arena_image.h"

namespace {
namespace fs = std::filesystem;

/// The bundle of `content` written to a folder of its own, which the game's resources then read.
class WrittenBundle {
public:
    // Builds and writes the bundle before pointing the game at its folder. Problems of building
    // are reported as test failures here, so the tests need not check for them. A second object
    // alive at the same time would take over the bundle folder, and whichever went first would
    // clear the setting for both.
    explicit WrittenBundle(const pack::Content& content)
        : folder_(fs::temp_directory_path() /
                  ("velmor-maps-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
        pack::Problems problems;
        bundle_ = pack::buildBundle(content, problems);
        for (const pack::Problem& problem : problems.list)
            ADD_FAILURE() << problem.file << ": " << problem.reason;
        pack::writeChanged(bundle_, folder_);
        host::setBundleDir(folder_);
    }
    ~WrittenBundle() {
        // Goes from the reader of the files to the files: the game's map files are reset while the
        // folder still exists, then the folder setting is cleared, and the files are deleted last.
        resetMapFiles();
        host::setBundleDir({});
        fs::remove_all(folder_);
    }

private:
    // Tells apart the bundles of one process, as the process id in the folder name tells apart
    // processes.
    static inline int counter_ = 0;
    fs::path folder_;
    pack::Bundle bundle_;
};

/// A record as the game reads it, through getMapBinData.
template <class Decode>
auto readRecord(int id, int pattern, Decode decode) {
    // Decoding comes before the buffer is freed, so a decoder has to return a record that holds
    // its own data. A null buffer fails the test but goes on with an empty view, which the decoder
    // has to turn down. The callers pass pattern 0 for a map and 1 for a piece.
    int length = 0;
    uint8_t* bytes = getMapBinData(id, pattern, &length);
    EXPECT_NE(bytes, nullptr) << id;
    auto record = decode(ByteView(bytes, static_cast<size_t>(bytes ? length : 0)));
    MC_knlFree(bytes);
    return record;
}

bool freeAt(const TileRecord& map, int x, int y) {
    // Free means not blocking and at height 0. Cells are stored row by row, so (3, 6) on a map 15
    // wide is entry 6 * 15 + 3 = 93. Nothing checks the range; x and y have to lie on the map.
    return !map.info[static_cast<size_t>(y * map.width + x)].blocking &&
           map.info[static_cast<size_t>(y * map.width + x)].height == 0;
}

TEST(PackMaps, TheShellsMapsReadBackThroughTheGamesReaders) {
    pack::Problems problems;
    const WrittenBundle written(pack::readContent(
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems));
    // These are the problems of reading the content; those of building the bundle are reported by
    // WrittenBundle.
    ASSERT_TRUE(problems.empty());

    const auto stage = readRecord(238, 0, decodeTileRecord);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->width, 15);
    EXPECT_EQ(stage->height, 10);
    EXPECT_TRUE(freeAt(*stage, 3, 6));
    // Kind 1 is a spawn point and kind 0 an NPC, as the expected objects of the field map further
    // down show.
    EXPECT_TRUE(std::ranges::none_of(stage->objects, [](const MapObjectEntry& o) { return o.kind == 1; }));

    const auto town = readRecord(240, 0, decodeTileRecord);
    ASSERT_TRUE(town);
    for (int x = 11; x <= 13; ++x) EXPECT_TRUE(freeAt(*town, x, 14)) << x;

    // Every other id loads as a small map, of whole pieces where the id asks for them.
    for (int id = 0; id < kMapIds; ++id) {
        // The table decides which of two formats an id is stored in: 0 means a plain grid of
        // tiles, anything else a list of pieces, and each format has its own decoder.
        if (MapPatternInfo[static_cast<size_t>(id)] == 0) {
            const auto plain = readRecord(id, 0, decodeTileRecord);
            ASSERT_TRUE(plain) << id;
            EXPECT_TRUE(plain->width >= 1 && plain->width <= kMaxMapSide) << id;
            continue;
        }
        const auto patterned = readRecord(id, 0, decodePatternMapRecord);
        ASSERT_TRUE(patterned) << id;
        EXPECT_EQ(patterned->width % kPieceSide, 0) << id;
        // A piece is stored as a tile record too, but fetched by its own id with pattern 1. A map
        // that lists a piece the bundle lacks would fail here.
        for (int piece : patterned->pieces) EXPECT_TRUE(readRecord(piece, 1, decodeTileRecord)) << id;
    }
}

// Takes the tile ids that map 238 refers to and looks them up in each tile set in turn.
TEST(PackMaps, TileSetsHoldAnOpaqueTileForEveryId) {
    const WrittenBundle written(pack::blankContent());
    const auto stage = readRecord(238, 0, decodeTileRecord);
    ASSERT_TRUE(stage);
    for (int set = 0; set < kTileSetFiles; ++set) {
        const std::string name = "tile" + std::to_string(set) + ".dat";
        ASSERT_TRUE(Bin_Open(name.c_str()));
        EXPECT_GE(Bin_nFileCount, pack::kTilesPerTerrain);
        for (int tile : stage->tileIds) {
            // Bin_SetOffset picks an entry and Bin_Load fetches it into Bin_CurBinData, returning
            // its size: the image head, three colours of three bytes, and one byte for each pixel
            // of the tile.
            Bin_SetOffset(Bin_binData, tile);
            ASSERT_EQ(Bin_Load(), kArenaImageHeadSize + 3 * 3 + kTileSize * kTileSize) << name << " " << tile;
            EXPECT_EQ(Bin_CurBinData[1], kTileSize);
            EXPECT_EQ(Bin_CurBinData[5], 0) << "ground tiles are opaque";
        }
        Bin_SetOffset(Bin_binData, Bin_nFileCount);  // past the last entry
        EXPECT_EQ(Bin_Load(), 0);
        // The Bin_ state is global, so a set is closed before the next pass opens another.
        Bin_Close();
    }
}

pack::Content withMaps(std::initializer_list<std::pair<std::string, std::string>> files) {
    pack::Content content = pack::blankContent();
    // Terrain numbers follow the order of these rows: grass is 0 and water 1. The last two columns
    // say whether the ground blocks and whether it draws edges. The caller's files are applied
    // afterwards, so one of them may replace this list.
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\n";
    for (const auto& [name, text] : files) content.mapFiles[name] = text;
    // A tile that lies in no tile group is reported as a problem, so row 0 is widened to take in
    // the ids these maps use.
    pack::edit(content, {{TileGrp, 0, "nEnd", 1000}});
    return content;
}

std::string pieceSource(int id, const std::string& key, char fill) {
    std::string text = "piece " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\ngrid\n";
    // Row 0 is water and the rest is the fill. With grass as the fill a piece needs two tiles:
    // plain grass, 0, and water with a south edge, 16 + 4 = 20, since the outer border draws no
    // edge.
    for (int y = 0; y < kPieceSide; ++y) text += std::string(kPieceSide, y == 0 ? '~' : fill) + "\n";
    return text + "objects\nmonster 3 2 1\n";
}

TEST(PackMaps, EdgesFollowTheNeighboursAndPiecesShareTheirTiles) {
    const pack::Content content = withMaps({
        {"pond.map", "map 152 pond\nlegend\n. grass\n~ water\ngrid\n.....\n.~~~.\n.~~~.\n.~~~.\n.....\n"},
        {"a.map", pieceSource(4, "shore", '.')},
        {"b.map", pieceSource(5, "shore_too", '.')},
        {"field.map", "map 10 field\npieces\nshore shore_too\nobjects\nnpc 7 20 3\n"},
    });
    pack::Problems problems;
    const pack::World world = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;

    const TileRecord pond = pack::laidOutMap(world, 152);
    // ground holds indices into tileIds and not tile ids, so a cell takes two lookups. The 5 is
    // the pond's width.
    auto tileAt = [&](int x, int y) { return pond.tileIds[pond.ground[static_cast<size_t>(y * 5 + x)]]; };
    // Water is terrain 1 and has ids 16 to 31. The corner (1, 1) comes to 16 + 1 + 8 = 25 and the
    // corner (3, 3) to 16 + 2 + 4 = 22.
    const int water = pack::kTilesPerTerrain;
    EXPECT_EQ(tileAt(1, 1), water + (1 | 8));  // north-west corner: grass to the north and the west
    EXPECT_EQ(tileAt(2, 1), water + 1);
    EXPECT_EQ(tileAt(3, 3), water + (2 | 4));
    EXPECT_EQ(tileAt(2, 2), water);  // water all round
    EXPECT_EQ(tileAt(0, 0), 0);      // grass draws no edges

    const TileRecord field = pack::laidOutMap(world, 10);
    EXPECT_EQ(field.width, 32);
    EXPECT_EQ(field.tileIds.size(), 2u) << "each distinct tile once, however many pieces use it";
    // An entry is number, kind, x and y. The monster at (2, 1) of the second piece moves right by
    // one piece, 16 cells, to (18, 1). The objects of the pieces come first, in piece order, and
    // the map's own NPC follows in map coordinates.
    const std::vector<MapObjectEntry> expected{{3, 1, 2, 1}, {3, 1, 18, 1}, {7, 0, 20, 3}};
    EXPECT_EQ(field.objects, expected);

    const WrittenBundle written(content);
    const auto record = readRecord(10, 0, decodePatternMapRecord);
    ASSERT_TRUE(record);
    // The stored record names the pieces by id and leaves laying them out to the reader.
    EXPECT_EQ(record->pieces, (std::vector<int>{4, 5}));
}

TEST(PackMaps, ADoorwayIsPartOfTheHouseFrontAroundIt) {
    // A house with its door in the front row: the roof cell above the door draws no second front,
    // and the front cells beside it draw no corner against its frame.
    pack::Content content = withMaps({{"yard.map",
                                       "map 152 yard\nlegend\n. grass\n# wall\nD doorway\ngrid\n"
                                       ".....\n.###.\n.#D#.\n.....\n"}});
    // Replaces the terrain list from withMaps and must come before readWorld. Wall becomes terrain
    // 1 and doorway terrain 2, which the tile sums below rely on.
    content.mapFiles["terrains.tsv"] =
        "grass\t#40a040\t0\t0\t0\nwall\t#5a5048\t0\t1\t1\n"
        "doorway\t#4a2e1a\t0\t0\t0\n";
    pack::Problems problems;
    const pack::World world = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const TileRecord yard = pack::laidOutMap(world, 152);
    auto tileAt = [&](int x, int y) { return yard.tileIds[yard.ground[static_cast<size_t>(y * 5 + x)]]; };
    const int wall = pack::kTilesPerTerrain, doorway = 2 * pack::kTilesPerTerrain;
    // The wall at (1, 2) has grass to the west and south and the door to the east, which does not
    // count: 16 + 8 + 4 = 28. The wall at (2, 1) has grass above and the door below, so only north
    // remains: 17.
    constexpr int kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;
    EXPECT_EQ(tileAt(2, 1), wall + kNorth) << "no front over the door";
    EXPECT_EQ(tileAt(1, 1), wall + (kNorth | kWest));
    EXPECT_EQ(tileAt(1, 2), wall + (kWest | kSouth)) << "no corner against the door's frame";
    EXPECT_EQ(tileAt(3, 2), wall + (kEast | kSouth));
    // The doorway terrain draws no edges, so it shows its plain tile, 32, whatever surrounds it.
    EXPECT_EQ(tileAt(2, 2), doorway);
    EXPECT_FALSE(yard.info[static_cast<size_t>(2 * 5 + 2)].blocking) << "the party walks through";
}

// The third grid sets its door at (2, 1) under grass, the fourth above a wall cell at (2, 2). A
// door in row 0 is accepted without a wall above it.
TEST(PackMaps, ADoorwayStandsInAHouseFrontAndOpensOntoGround) {
    const struct {
        const char* grid;
        const char* reason;  // empty: no problem
    } cases[] = {
        {".###.\n.#D#.\n.....\n", ""},
        {"..D..\n.....\n", ""},  // the house above it is another piece's
        {".....\n..D..\n.....\n", "doorway at (2, 1) has no house wall above it"},
        {".###.\n.#D#.\n..#..\n", "doorway at (2, 1) opens onto blocked ground"},
    };
    for (const auto& c : cases) {
        pack::Content content = withMaps({{"yard.map", std::string("map 152 yard\nlegend\n. grass\n# wall\n"
                                                                   "D doorway\ngrid\n") +
                                                           c.grid}});
        content.mapFiles["terrains.tsv"] =
            "grass\t#40a040\t0\t0\t0\nwall\t#5a5048\t0\t1\t1\n"
            "doorway\t#4a2e1a\t0\t0\t0\n";
        pack::Problems problems;
        // The problems are all that counts here; the world itself is dropped.
        pack::readWorld(content, problems);
        pack_test::expectVerdict(problems, c.reason, c.grid);
    }
}

// Ground variants. The fixture's land: grass (no edges), water (edged on every side) and floor
// (edged, its east and south edges empty), drawn in set 0 with two variants each of grass and floor.
constexpr const char* kVariantTerrains =
    "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\nfloor\t#87552a\t0\t0\t1\n";
// Row numbers of kVariantTerrains, so both have to change together. A tile id divided by 16 gives
// the same number.
constexpr int kGrass = 0, kWater = 1, kFloor = 2;

// A group named after a terrain is its ground, a suffix such as -n an edge, and ~1 a variant.
// Leaving an edge out differs from leaving it empty: water draws only -n and still has an edge on
// each side, while the empty floor-e and floor-s make these two sides quiet. Quiet sides free tile
// ids, and the floor's variants go there.
std::string tileDrawing(const std::string& extra) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="grass"><rect width="32" height="32" fill="#436323"/></g>
<g id="water"><rect width="32" height="32" fill="#236394"/></g>
<g id="water-n"><rect width="32" height="5" fill="#102c50"/></g>
<g id="floor"><rect width="32" height="32" fill="#87552a"/></g>
<g id="floor-n"><rect width="32" height="3" fill="#1a0f09"/></g>
<g id="floor-w"><rect width="3" height="32" fill="#1a0f09"/></g>
<g id="floor-e"/>
<g id="floor-s"/>
)" + extra +
           "</svg>\n";
}
// Variants count up from 1 without a gap. Water gets none because its edges take all of its 16
// ids.
const std::string kVariantLayers =
    R"(<g id="grass~1"><rect x="12" y="12" width="6" height="6" fill="#ffffff"/></g>
<g id="grass~2"><rect x="8" y="20" width="5" height="4" fill="#2a3162"/></g>
<g id="floor~1"><rect x="10" y="10" width="8" height="2" fill="#512e16"/></g>
<g id="floor~2"><rect x="18" y="20" width="6" height="3" fill="#a16a37"/></g>
)";

/// A content folder of its own holding only the palette and the given tile set drawings.
class TileArt {
public:
    // Several of these may live at once, unlike WrittenBundle, since a folder is reached only
    // through its root(). Content made from one points into the folder, so the object has to
    // outlive the readWorld and renderTileSet calls that use it.
    explicit TileArt(std::initializer_list<std::pair<int, std::string>> sets)
        : root_(fs::temp_directory_path() /
                ("velmor-tile-art-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
        fs::create_directories(root_ / "art" / "tiles");
        fs::copy_file(
            fs::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "art" / "palette.tsv",
            root_ / "art" / "palette.tsv");
        for (const auto& [set, text] : sets)
            std::ofstream(root_ / "art" / "tiles" / ("tile" + std::to_string(set) + ".svg")) << text;
    }
    ~TileArt() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

/// A 24 x 24 meadow round a pond, with a room of floor against its east side.
const char* const kMeadowGrid[] = {
    "........................", "........................", "...~~~~.................",
    "...~~~~.................", "...~~~~......ffffffffff#", ".............ffffffffff#",
    ".............ffffffffff#", ".............ffffffffff#", ".............ffffffffff#",
    "........................", "........................", "........................",
};

std::string meadowSource(int id, const std::string& key) {
    std::string text =
        "map " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\nf floor\n# water\ngrid\n";
    // The 12 rows are used twice, so the pond and the room appear again 12 rows further down.
    for (int y = 0; y < 24; ++y) text += std::string(kMeadowGrid[y % 12]) + "\n";
    return text;
}

pack::Content variantContent(const TileArt& art,
                             std::initializer_list<std::pair<std::string, std::string>> files) {
    pack::Content content = pack::blankContent();
    // Unlike withMaps, this gives the content a root, where readWorld finds the drawings and
    // learns which variants there are to scatter.
    content.root = art.root();
    content.mapFiles["terrains.tsv"] = kVariantTerrains;
    for (const auto& [name, text] : files) content.mapFiles[name] = text;
    pack::edit(content, {{TileGrp, 0, "nEnd", 1000}});
    return content;
}

/// Every cell shows the tile its neighbours call for, or, where that draws no edge, one of the
/// variants its terrain has in the sets that show it. Answers how many cells took a variant.
int expectPlainOrVariant(const pack::World& world, const TileRecord& laid, int variantsDrawn,
                         const std::vector<std::string>& grid = {}) {
    auto tileAt = [&](int x, int y) {
        return laid.tileIds[laid.ground[static_cast<size_t>(y * laid.width + x)]];
    };
    // With a source grid the terrain comes from the map text and not from the result under test.
    // Without one it is taken from the tile id, which holds for variants too, as they use ids of
    // their own terrain.
    auto terrainAt = [&](int x, int y) {
        if (!grid.empty()) {
            const char c = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Both '~' and '#' stand for water in the meadow's legend.
            return c == '.' ? kGrass : c == 'f' ? kFloor : kWater;
        }
        return tileAt(x, y) / pack::kTilesPerTerrain;
    };
    auto terrainNamed = [&](std::string_view key) {
        const auto it = std::ranges::find(world.terrains, key, &pack::Terrain::key);
        return it == world.terrains.end() ? -1 : static_cast<int>(it - world.terrains.begin());
    };
    // A terrain that is not in the list gives -1, which equals no terrain number, so in a world
    // without house walls the exception made in differs() never applies.
    const int houseWall = terrainNamed(pack::kHouseWall), doorway = terrainNamed(pack::kDoorway);
    int varied = 0;
    for (int y = 0; y < laid.height; ++y)
        for (int x = 0; x < laid.width; ++x) {
            const int terrain = terrainAt(x, y);
            // A house wall goes on into a doorway beside or below it.
            auto differs = [&](int nx, int ny) {
                // Beyond the border nothing differs, so the rim of a map draws no edge.
                if (nx < 0 || ny < 0 || nx >= laid.width || ny >= laid.height) return false;
                const int other = terrainAt(nx, ny);
                return other != terrain && !(terrain == houseWall && other == doorway && ny >= y);
            };
            const pack::TerrainTiles& own = world.tiles[static_cast<size_t>(terrain)];
            // Quiet sides are masked out. The floor at (22, 5) has water to the east, which gives
            // 2, and with quiet sides 2 | 4 that leaves 2 & ~6 = 0: plain ground that may vary. At
            // (14, 4) grass lies to the north and 1 & ~6 = 1 stays, so the edge must be drawn.
            const int sides = !world.terrains[static_cast<size_t>(terrain)].edges
                                  ? 0
                                  : ((differs(x, y - 1) ? 1 : 0) | (differs(x + 1, y) ? 2 : 0) |
                                     (differs(x, y + 1) ? 4 : 0) | (differs(x - 1, y) ? 8 : 0)) &
                                        ~own.quietSides;
            const int tile = tileAt(x, y);
            const int plain = terrain * pack::kTilesPerTerrain + sides;
            if (tile == plain) continue;
            bool isVariant = false;
            // A cell with a visible edge must show exactly its edge tile: with sides above 0 the
            // loop does not run and another tile counts as a failure.
            for (int choice = 1; sides == 0 && choice <= variantsDrawn; ++choice)
                isVariant |= tile == pack::variantTile(world, terrain, choice);
            EXPECT_TRUE(isVariant) << "(" << x << ", " << y << ") shows tile " << tile << ", not " << plain
                                   << " or a variant of it";
            if (isVariant) ++varied;
            // Looking left and up is enough, since a pair of neighbours is met when its right or
            // lower cell comes up. Plain cells have left the loop body already and may repeat
            // freely.
            const bool twin = (x > 0 && tile == tileAt(x - 1, y)) || (y > 0 && tile == tileAt(x, y - 1));
            EXPECT_FALSE(twin) << "the same variant side by side at (" << x << ", " << y << ")";
        }
    return varied;
}

TEST(PackMaps, VariantsScatterOverCellsThatShowNoEdge) {
    const TileArt art({{0, tileDrawing(kVariantLayers)}});
    const pack::Content content = variantContent(art, {{"meadow.map", meadowSource(152, "meadow")}});
    pack::Problems problems;
    const pack::World world = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;

    // Water has no quiet side and therefore no id to spare for a variant.
    EXPECT_EQ(world.tiles[kWater].quietSides, 0);
    EXPECT_TRUE(world.tiles[kWater].freeVariants.empty());
    EXPECT_EQ(world.tiles[kFloor].quietSides, 2 | 4) << "the empty east and south edges";
    // The index is the tile set; set 0 is the only one drawn in this folder.
    EXPECT_EQ(world.tiles[kFloor].variantsDrawn[0], 2);
    EXPECT_EQ(world.tiles[kGrass].variantsDrawn[0], 2);

    const TileRecord meadow = pack::laidOutMap(world, 152);
    std::vector<std::string> grid;
    // Rebuilds the source rows, so that the helper judges the terrain by the map text.
    for (int y = 0; y < 24; ++y) grid.push_back(kMeadowGrid[y % 12]);
    EXPECT_GT(expectPlainOrVariant(world, meadow, 2, grid), 0);

    // The plain ground stays the most common, and every variant is used.
    std::map<int, int> grass;
    // Grass is terrain 0, so its tiles are the ids below 16: 0 is plain, 1 and 2 are the variants.
    // Three distinct ids mean that both variants turn up, and the last comparison asks for more
    // than two thirds of the grass to be plain.
    for (uint8_t index : meadow.ground)
        if (meadow.tileIds[index] < pack::kTilesPerTerrain) ++grass[meadow.tileIds[index]];
    ASSERT_EQ(grass.size(), 3u);
    EXPECT_GT(grass[0], 2 * (grass[1] + grass[2]));
    // Floor against the east wall loses its empty edge and may vary; the top row keeps its shadow.
    auto tileAt = [&](int x, int y) {
        return meadow.tileIds[meadow.ground[static_cast<size_t>(y * 24 + x)]];
    };
    for (int y = 5; y < 8; ++y) {
        const int tile = tileAt(22, y);
        EXPECT_TRUE(tile == kFloor * 16 || tile == pack::variantTile(world, kFloor, 1) ||
                    tile == pack::variantTile(world, kFloor, 2))
            << tile;
    }
    // Starts at 14 because (13, 4) borders grass on the west as well and calls for 32 + 1 + 8 = 41
    // instead of 33.
    for (int x = 14; x < 23; ++x) EXPECT_EQ(tileAt(x, 4), kFloor * 16 + 1) << x;
}

// Scattering must be repeatable, so that unchanged sources give the same bundle. Two readings of
// the same content are compared byte for byte, and so is the tile set rendered from each. Maps 152
// and 153 have the same rows and differ in id and key.
TEST(PackMaps, VariantsAreFixedByTheMapAndTheCell) {
    const TileArt art({{0, tileDrawing(kVariantLayers)}});
    const pack::Content content = variantContent(
        art, {{"a.map", meadowSource(152, "meadow")}, {"b.map", meadowSource(153, "meadow_too")}});
    pack::Problems problems;
    const pack::World first = pack::readWorld(content, problems);
    const pack::World second = pack::readWorld(content, problems);
    ASSERT_TRUE(problems.empty());
    EXPECT_EQ(encodeTileRecord(pack::laidOutMap(first, 152)),
              encodeTileRecord(pack::laidOutMap(second, 152)));
    EXPECT_NE(pack::laidOutMap(first, 152).ground, pack::laidOutMap(first, 153).ground)
        << "another map scatters its variants elsewhere";
    const auto set = pack::renderTileSet(art.root(), 0, first, problems);
    ASSERT_TRUE(set && problems.empty());
    EXPECT_EQ(*set, *pack::renderTileSet(art.root(), 0, second, problems));

    // The variants sit in their free ids over the plain ground; a free id without a variant shows
    // the plain tile, since its sides draw nothing; water keeps an edge tile in every id.
    const auto& tiles = *set;
    EXPECT_NE(tiles[1], tiles[0]);
    EXPECT_NE(tiles[2], tiles[1]);
    EXPECT_EQ(tiles[3], tiles[0]);
    const int floor = kFloor * pack::kTilesPerTerrain;
    EXPECT_NE(tiles[static_cast<size_t>(pack::variantTile(first, kFloor, 1))], tiles[floor]);
    // The floor has an id for a third variant but only two are drawn, so this one falls back to
    // the plain tile.
    EXPECT_EQ(tiles[static_cast<size_t>(pack::variantTile(first, kFloor, 3))], tiles[floor]);
    // Water plus 2 is its east edge, which gets drawn although the fixture gives only water-n.
    EXPECT_NE(tiles[static_cast<size_t>(kWater * pack::kTilesPerTerrain + 2)],
              tiles[kWater * pack::kTilesPerTerrain]);
}

TEST(PackMaps, APieceTakesOnlyTheVariantsOfEverySetThatShowsIt) {
    // Map 10 is shown in set 0, map 3 in set 2, whose drawing has no variants.
    const TileArt art({{0, tileDrawing(kVariantLayers)}, {2, tileDrawing("")}});
    std::string piece = "piece 4 glade\nlegend\n. grass\ngrid\n";
    for (int y = 0; y < kPieceSide; ++y) piece += std::string(kPieceSide, '.') + "\n";
    // The second piece has the same ground under another id and name. Both texts are 7 characters
    // long, which is the length passed to replace.
    std::string other = piece;
    other.replace(other.find("4 glade"), 7, "5 clear");
    pack::Problems problems;
    const pack::World world =
        pack::readWorld(variantContent(art, {{"p.map", piece},
                                             {"q.map", other},
                                             {"m.map", "map 10 field\npieces\nglade clear\n"},
                                             {"n.map", "map 3 fen\npieces\nglade\n"}}),
                        problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // Glade is shown by maps 10 and 3, so its variants would have to exist in sets 0 and 2, and it
    // stays all plain. Clear is shown by map 10 alone and may use both variants of set 0.
    EXPECT_EQ(world.pieces.at(4).tiles.tileIds, std::vector<int>{0}) << "set 2 draws no grass variants";
    EXPECT_GT(expectPlainOrVariant(world, world.pieces.at(5).tiles, 2), 0);
}

TEST(PackMaps, FaultyVariantLayersAndUncoveredVariantTilesAreReported) {
    const struct {
        std::string layers;
        const char* reason;
    } kCases[] = {
        {R"(<g id="gras~1"/>)", "name no terrain"},
        {R"(<g id="grass~1"/><g id="grass~3"/>)", "without a gap"},
        {R"(<g id="water~1"/>)", "has room for 0 variants"},
    };
    // Each drawing has a single fault and must give a single problem: gras matches no terrain, 1
    // and 3 skip 2, and water has no free id.
    for (const auto& fault : kCases) {
        const TileArt art({{0, tileDrawing(fault.layers)}});
        pack::Problems problems;
        pack::readWorld(variantContent(art, {}), problems);
        ASSERT_EQ(problems.list.size(), 1u) << fault.reason;
        EXPECT_NE(problems.list[0].reason.find(fault.reason), std::string::npos) << problems.list[0].reason;
    }

    // The loader would drop a variant tile that no tile group covers.
    const TileArt art({{0, tileDrawing(kVariantLayers)}});
    std::string lawn = "map 152 lawn\nlegend\n. grass\ngrid\n";
    // 144 cells of grass without an edge, room enough for variants to turn up.
    for (int y = 0; y < 12; ++y) lawn += std::string(12, '.') + "\n";
    pack::Content content = variantContent(art, {{"lawn.map", lawn}});
    // Ends the group at 0, which leaves the ids of the grass variants, 1 and 2, outside it.
    pack::edit(content, {{TileGrp, 0, "nEnd", 0}});
    pack::Problems problems;
    pack::readWorld(content, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("lies in no row of TileGrp"), std::string::npos);
}

TEST(PackMaps, TheShippedMapsVaryOnlyTheirPlainGround) {
    pack::Problems problems;
    const pack::World world = pack::readWorld(
        pack::readContent(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems),
        problems);
    ASSERT_TRUE(problems.empty());
    // The highest number of variants that a terrain has in some set serves as the bound for all of
    // them, which makes this check looser than the ones on the fixture.
    int most = 0;
    for (const pack::TerrainTiles& tiles : world.tiles)
        for (int drawn : tiles.variantsDrawn) most = std::max(most, drawn);
    int varied = 0;
    // Maps made of pieces are skipped, since their cells belong to the pieces, which the next loop
    // checks once each.
    for (const auto& [id, map] : world.maps)
        if (MapPatternInfo[static_cast<size_t>(id)] == 0)
            varied += expectPlainOrVariant(world, map.tiles, most);
    for (const auto& [id, piece] : world.pieces) varied += expectPlainOrVariant(world, piece.tiles, most);
    EXPECT_GT(varied, 0);
}

}  // namespace

// A chest walled into rock, or a spawn point in a pond, is a fault of the map file; signs may hang
// on walls, and a person standing on open ground beside one is fine.
TEST(PackMaps, PeopleAndSpawnPointsOnBlockedGroundAreReported) {
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\nrock\t#505050\t0\t1\t0\n";
    // Rock forms the border and the middle cell. An object line reads type, number, x and y: NPC 2
    // on (2, 2) and monster 7 on (0, 0) stand on rock and are reported. Object 1 on (4, 1) is on
    // rock as well but accepted, and NPC 3 and monster 8 stand on grass.
    content.mapFiles["yard.map"] =
        "map 152 yard\nlegend\n. grass\n# rock\ngrid\n#####\n#...#\n#.#.#\n#...#\n#####\n"
        "objects\nnpc 2 2 2\nmonster 7 0 0\nobject 1 4 1\nnpc 3 1 1\nmonster 8 3 3\n";
    pack::Problems problems;
    pack::readWorld(content, problems);
    // Picks out the findings about blocked ground, so other problems raised by this bare content
    // do not affect the result. The order of the reasons is compared too.
    std::vector<std::string> reasons;
    for (const pack::Problem& problem : problems.list)
        if (problem.reason.find("blocked ground") != std::string::npos) reasons.push_back(problem.reason);
    EXPECT_EQ(reasons, (std::vector<std::string>{"an NPC stands on blocked ground at (2, 2)",
                                                 "a spawn point stands on blocked ground at (0, 0)"}));
}
