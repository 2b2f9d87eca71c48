#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/data/tables/maps.h"
#include "game/world/map_files.h"
#include "host/files.h"
#include "pack/fixture.h"
#include "pack/maps.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "runtime/arena_image.h"

namespace {
namespace fs = std::filesystem;

/// The bundle of `content` written to a folder of its own, which the game's resources then read.
class WrittenBundle {
public:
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
        resetMapFiles();
        host::setBundleDir({});
        fs::remove_all(folder_);
    }

private:
    static inline int counter_ = 0;
    fs::path folder_;
    pack::Bundle bundle_;
};

/// A record as the game reads it, through getMapBinData.
template <class Decode>
auto readRecord(int id, int pattern, Decode decode) {
    int length = 0;
    uint8_t* bytes = getMapBinData(id, pattern, &length);
    EXPECT_NE(bytes, nullptr) << id;
    auto record = decode(ByteView(bytes, static_cast<size_t>(bytes ? length : 0)));
    MC_knlFree(bytes);
    return record;
}

bool freeAt(const TileRecord& map, int x, int y) {
    return !map.info[static_cast<size_t>(y * map.width + x)].blocking &&
           map.info[static_cast<size_t>(y * map.width + x)].height == 0;
}

TEST(PackMaps, TheShellsMapsReadBackThroughTheGamesReaders) {
    pack::Problems problems;
    const WrittenBundle written(pack::readContent(
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems));
    ASSERT_TRUE(problems.empty());

    const auto stage = readRecord(238, 0, decodeTileRecord);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->width, 15);
    EXPECT_EQ(stage->height, 10);
    EXPECT_TRUE(freeAt(*stage, 3, 6));
    EXPECT_TRUE(std::ranges::none_of(stage->objects, [](const MapObjectEntry& o) { return o.kind == 1; }));

    const auto town = readRecord(240, 0, decodeTileRecord);
    ASSERT_TRUE(town);
    for (int x = 11; x <= 13; ++x) EXPECT_TRUE(freeAt(*town, x, 14)) << x;

    // Every other id loads as a small map, of whole pieces where the id asks for them.
    for (int id = 0; id < kMapIds; ++id) {
        if (MapPatternInfo[static_cast<size_t>(id)] == 0) {
            const auto plain = readRecord(id, 0, decodeTileRecord);
            ASSERT_TRUE(plain) << id;
            EXPECT_TRUE(plain->width >= 1 && plain->width <= kMaxMapSide) << id;
            continue;
        }
        const auto patterned = readRecord(id, 0, decodePatternMapRecord);
        ASSERT_TRUE(patterned) << id;
        EXPECT_EQ(patterned->width % kPieceSide, 0) << id;
        for (int piece : patterned->pieces) EXPECT_TRUE(readRecord(piece, 1, decodeTileRecord)) << id;
    }
}

TEST(PackMaps, TileSetsHoldAnOpaqueTileForEveryId) {
    const WrittenBundle written(pack::blankContent());
    const auto stage = readRecord(238, 0, decodeTileRecord);
    ASSERT_TRUE(stage);
    for (int set = 0; set < kTileSetFiles; ++set) {
        const std::string name = "tile" + std::to_string(set) + ".dat";
        ASSERT_TRUE(Bin_Open(name.c_str()));
        EXPECT_GE(Bin_nFileCount, pack::kTilesPerTerrain);
        for (int tile : stage->tileIds) {
            Bin_SetOffset(Bin_binData, tile);
            ASSERT_EQ(Bin_Load(), kArenaImageHeadSize + 3 * 3 + kTileSize * kTileSize) << name << " " << tile;
            EXPECT_EQ(Bin_CurBinData[1], kTileSize);
            EXPECT_EQ(Bin_CurBinData[5], 0) << "ground tiles are opaque";
        }
        Bin_SetOffset(Bin_binData, Bin_nFileCount);  // past the last entry
        EXPECT_EQ(Bin_Load(), 0);
        Bin_Close();
    }
}

pack::Content withMaps(std::initializer_list<std::pair<std::string, std::string>> files) {
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\n";
    for (const auto& [name, text] : files) content.mapFiles[name] = text;
    pack::edit(content, {{TileGrp, 0, "nEnd", 1000}});
    return content;
}

std::string pieceSource(int id, const std::string& key, char fill) {
    std::string text = "piece " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\ngrid\n";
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
    auto tileAt = [&](int x, int y) { return pond.tileIds[pond.ground[static_cast<size_t>(y * 5 + x)]]; };
    const int water = pack::kTilesPerTerrain;
    EXPECT_EQ(tileAt(1, 1), water + (1 | 8));  // north-west corner: grass to the north and the west
    EXPECT_EQ(tileAt(2, 1), water + 1);
    EXPECT_EQ(tileAt(3, 3), water + (2 | 4));
    EXPECT_EQ(tileAt(2, 2), water);  // water all round
    EXPECT_EQ(tileAt(0, 0), 0);      // grass draws no edges

    const TileRecord field = pack::laidOutMap(world, 10);
    EXPECT_EQ(field.width, 32);
    EXPECT_EQ(field.tileIds.size(), 2u) << "each distinct tile once, however many pieces use it";
    const std::vector<MapObjectEntry> expected{{3, 1, 2, 1}, {3, 1, 18, 1}, {7, 0, 20, 3}};
    EXPECT_EQ(field.objects, expected);

    const WrittenBundle written(content);
    const auto record = readRecord(10, 0, decodePatternMapRecord);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pieces, (std::vector<int>{4, 5}));
}

}  // namespace
