/*
 * Checks the map records from single cells up to whole files: nibbles and object entries first,
 * then complete records, then lookups by number, and last the layout and tile file chosen for a
 * map id. Records made by the encoders are decoded again, which shows only that both directions
 * agree. The literal bytes, nibbles and sizes pin the layout itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/map_records.h"

namespace {

TEST(MapRecords, InfoNibblesHoldHeightAndBlocking) {
    // 11 is 8 + 3: bit 3 blocks the cell and the low three bits hold its height, so heights run
    // from 0 to 7.
    EXPECT_EQ(CellInfo::fromNibble(11), (CellInfo{3, true}));
    EXPECT_EQ(CellInfo::fromNibble(7), (CellInfo{7, false}));
    EXPECT_EQ((CellInfo{5, true}).nibble(), 13);
}

TEST(MapRecords, ObjectsKeepKindAndSixBitCoordinates) {
    // Bytes 1 and 2 of 0x12 0x45: kind 1, x = 2 x 4 + 1, y = 5; a piece at x 16 moves it to 25.
    const Bytes list{0, 1, 7, 0x12, 0x45};
    // The six bits of x straddle two bytes: the low nibble of 0x12 gives the upper four, the top
    // two bits of 0x45 the lower two. That leaves six bits for y.
    ByteReader reader(list);
    std::vector<MapObjectEntry> objects;
    ASSERT_TRUE(readObjectList(reader, objects));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], (MapObjectEntry{7, 1, 9, 5}));
    EXPECT_EQ(placedCoordinate(objects[0].x, 16), 25);
    // 60 + 16 is 76, and 76 - 64 leaves 12.
    EXPECT_EQ(placedCoordinate(60, 16), 12);  // the loader keeps 6 bits and tests no further
}

TEST(MapRecords, RecordsRoundTripAndCutOnesAreRefused) {
    TileRecord plain{.width = 3, .height = 1, .tileIds = {4, 4, 90}, .ground = {0, 1, 2}};
    plain.info = {{0, false}, {3, true}, {7, false}};  // an odd cell count leaves half a byte
    plain.upper = {{2, {6, false}, 1, 0}};
    plain.objects = {{12, 0, 2, 0}, {200, 2, 0, 0}};
    const Bytes bytes = encodeTileRecord(plain);
    EXPECT_EQ(decodeTileRecord(bytes), plain);
    for (size_t cut : {size_t{2}, bytes.size() - 1})
        EXPECT_FALSE(decodeTileRecord(ByteView(bytes).first(cut))) << cut;

    const PatternMapRecord patterned{
        .width = 32, .height = 16, .pieces = {3, 9}, .objects = {{5, 1, 31, 15}}};
    EXPECT_EQ(decodePatternMapRecord(encodePatternMapRecord(patterned)), patterned);
}

TEST(MapRecords, IndexAndTileSetFindTheirEntries) {
    const RecordFiles files = encodeRecordFiles({{1, 2}, {}, {3, 4, 5}});
    // Eight index bytes a record. The empty middle record takes an entry too, so the third keeps
    // number 2.
    EXPECT_EQ(files.index.size(), 24u);
    const auto third = recordOf(files.index, files.data, 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(Bytes(third->begin(), third->end()), (Bytes{3, 4, 5}));
    EXPECT_FALSE(recordOf(files.index, files.data, 3));
    Bytes badIndex = files.index;
    // Entry 2 fills bytes 16 to 23. The data is only five bytes long, so a 9 in any byte of the
    // length reaches past it.
    badIndex[23] = 9;  // a length past the data
    EXPECT_FALSE(recordOf(badIndex, files.data, 2));

    const Bytes set = encodeTileSet({{7, 7}, {8, 8, 8}});
    EXPECT_EQ(tileSetImageCount(set), 2);
    const auto second = tileSetImage(set, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(Bytes(second->begin(), second->end()), (Bytes{8, 8, 8}));
    EXPECT_FALSE(tileSetImage(set, 2));
    EXPECT_FALSE(tileSetImage(ByteView(set).first(set.size() - 1), 1));
}

TEST(MapRecords, LayoutAndTileSetFollowTheMapId) {
    const struct {
        int map;
        int patterned;
        const char* tiles;
    } cases[] = {{0, 0, "tile0.dat"},   {1, 1, "tile3.dat"},   {32, 1, "tile1.dat"},  {152, 0, "tile0.dat"},
                 {163, 0, "tile5.dat"}, {208, 0, "tile5.dat"}, {238, 0, "tile0.dat"}, {243, 0, "tile3.dat"},
                 {244, 1, "tile0.dat"}, {254, 1, "tile1.dat"}, {255, 0, "tile0.dat"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapPatternInfo[static_cast<size_t>(c.map)], c.patterned) << c.map;
        EXPECT_STREQ(tileSetFileName(c.map), c.tiles) << c.map;
    }
    // The rows above sample only some ids; the total catches a single wrong flag anywhere else in
    // the table.
    EXPECT_EQ(std::count(MapPatternInfo.begin(), MapPatternInfo.end(), 1), 209);
}

}  // namespace
