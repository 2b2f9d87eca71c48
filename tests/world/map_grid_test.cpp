#include <gtest/gtest.h>

#include "game/character/movement.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "runtime/random.h"

namespace {

class MapGridTest : public ::testing::Test {
protected:
    void SetUp() override { MapGrid_Reset(10, 8); }

    /// Ground of the given height and blocking on every cell.
    static void ground(int height, bool blocking) {
        for (int y = 0; y < Map_nColTileCnt; ++y)
            for (int x = 0; x < Map_nRowTileCnt; ++x) Map_SetInfo(x, y, height | (blocking ? 8 : 0));
    }
};

TEST_F(MapGridTest, CellsOutsideTheMapAreNeverWrittenAndHoldNothing) {
    // Both the map's own edge and the 48-cell grid's, and the (255, 255) of an unplaced NPC.
    const struct {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 8}, {48, 3}, {3, 48}, {255, 255}, {-48, 1}};
    const auto before = Map_nTileIndex;
    for (const auto& cell : outside) {
        Map_SetTile(cell.x, cell.y, 5);
        Map_SetInfo(cell.x, cell.y, 3);
        Map_SetSpriteTile(cell.x, cell.y, 2);
        Map_SetSpriteInfo(cell.x, cell.y, 1);
        Map_SetItem(cell.x, cell.y);
        Map_SetEvent(cell.x, cell.y);
        Map_SetObject(MapObject::kNpc, 4, cell.x, cell.y);
    }
    Map_SetEventArea(-5, -5, 60, -1);
    EXPECT_EQ(Map_nTileIndex, before);
    for (int word : Map_nObject) EXPECT_EQ(word, kNone);

    for (const auto& cell : outside) {
        EXPECT_EQ(Map_GetObject(cell.x, cell.y), kNone);
        EXPECT_EQ(Map_GetObjectIDWithType(cell.x, cell.y, MapObject::kNpc), kNone);
        EXPECT_TRUE(Map_IsBlocking(cell.x, cell.y));
        EXPECT_FALSE(Map_IsValid(cell.x, cell.y));
        EXPECT_FALSE(Map_GetItem(cell.x, cell.y));
        EXPECT_FALSE(Map_GetWarp(cell.x, cell.y));
    }
    // The last cell inside still takes every write.
    Map_SetObject(MapObject::kCharacter, 7, 9, 7);
    EXPECT_EQ(Map_GetObjectIDWithType(9, 7, MapObject::kCharacter), 7);
    EXPECT_EQ(Map_GetObjectIDWithType(9, 7, MapObject::kNpc), kNone);
    EXPECT_EQ(Map_GetObjectIDWithType(0, 0, MapObject::kNpc), kNone);
}

TEST_F(MapGridTest, FieldsOfACellStayApart) {
    Map_SetTile(2, 3, 1023);
    Map_SetInfo(2, 3, 11);  // height 3, blocking
    Map_SetEvent(2, 3);
    Map_SetSpriteTile(2, 3, 600);
    Map_SetSpriteInfo(2, 3, 7);  // height 7, passable
    Map_SetItem(2, 3);
    EXPECT_EQ(Map_GetTile(2, 3), 1023);
    EXPECT_EQ(Map_GetTileHeight(2, 3), 3);
    EXPECT_TRUE(Map_IsBlocking(2, 3));
    EXPECT_TRUE(Map_GetEvent(2, 3));
    EXPECT_EQ(Map_GetSpriteTile(2, 3), 600);
    EXPECT_EQ(Map_GetSpriteTileHeight(2, 3), 7);
    EXPECT_FALSE(Map_IsSpriteBlocking(2, 3));
    EXPECT_TRUE(Map_GetItem(2, 3));
    // Ground info clears the event mark; upper info clears the item mark.
    Map_SetInfo(2, 3, 0);
    EXPECT_FALSE(Map_GetEvent(2, 3));
    Map_SetSpriteInfo(2, 3, 0);
    EXPECT_FALSE(Map_GetItem(2, 3));
    EXPECT_EQ(Map_GetTile(2, 3), 1023);
}

TEST_F(MapGridTest, BridgesAndObjectsDecideWhereAMoverMayGo) {
    const struct {
        int groundNibble;
        int upperTile;
        int upperNibble;
        bool occupied;
        bool valid;
        int height;
    } cases[] = {
        {2, 0, 0, false, true, 2},            // open ground
        {2, 0, 0, true, false, 2},            // someone stands there
        {8 | 1, 0, 0, false, false, -1},      // blocking ground, no bridge
        {8 | 1, 4, 5, false, true, 5},        // a bridge over it
        {8 | 1, 4, 8 | 5, false, false, -1},  // a blocking upper tile
        {1, 4, 8 | 5, false, true, 1},        // a roof over open ground
    };
    for (const auto& c : cases) {
        MapGrid_Reset(10, 8);
        Map_SetInfo(4, 4, c.groundNibble);
        Map_SetSpriteTile(4, 4, c.upperTile);
        Map_SetSpriteInfo(4, 4, c.upperNibble);
        if (c.occupied) Map_SetObject(MapObject::kCharacter, 1, 4, 4);
        EXPECT_EQ(Map_IsValid(4, 4), c.valid) << c.groundNibble << " " << c.upperNibble;
        EXPECT_EQ(Map_GetValidHeight(4, 4), c.height) << c.groundNibble << " " << c.upperNibble;
    }
}

TEST_F(MapGridTest, WindowsAreCutToTheMap) {
    MapGrid_Reset(48, 48);
    EXPECT_EQ(Map_GetEndTileX(45, 5), 47);
    EXPECT_EQ(Map_GetBeginTileX(2, 5), 0);
    EXPECT_EQ(Map_GetBeginTileY(20, 5), 15);
    MapGrid_Reset(10, 8);
    EXPECT_EQ(Map_GetEndTileX(3, 5), 8);
    EXPECT_EQ(Map_GetEndTileY(6, 5), 7);
}

TEST_F(MapGridTest, SafeLocationPrefersFreeThenItemThenCharacter) {
    RandSeed(3);
    // Around (4, 4): left blocks, up holds a character, right an item, down is free.
    Map_SetInfo(3, 4, 8);
    Map_SetObject(MapObject::kCharacter, 2, 4, 3);
    Map_SetItem(5, 4);
    int x = 0, y = 0;
    for (int i = 0; i < 8; ++i) {
        Map_GetSafeLocation(4, 4, x, y);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 5);
    }
    Map_SetObject(MapObject::kNpc, 1, 4, 5);
    for (int i = 0; i < 8; ++i) {
        Map_GetSafeLocation(4, 4, x, y);
        EXPECT_EQ(x, 5) << "the item's cell outranks the character's";
        EXPECT_EQ(y, 4);
    }
    Map_ResetItem(5, 4);
    Map_SetObject(MapObject::kNpc, 1, 5, 4);
    Map_GetSafeLocation(4, 4, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    // In a corner with nothing around, the cell itself.
    MapGrid_Reset(1, 1);
    Map_GetSafeLocation(0, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(MapGridTest, FindBestLocWalksThroughACrowdToTheFirstFreeCell) {
    int x = -1, y = -1;
    ASSERT_TRUE(Map_FindBestLoc(2, 2, 0, x, y));
    EXPECT_EQ(x, 2) << "a free cell is its own answer";
    EXPECT_EQ(y, 2);

    // A corridor along row 1, walls above and below, characters on (1..4, 1).
    MapGrid_Reset(8, 3);
    for (int cx = 0; cx < 8; ++cx) {
        Map_SetInfo(cx, 0, 8);
        Map_SetInfo(cx, 2, 8);
    }
    Map_SetInfo(0, 1, 8);
    for (int cx = 1; cx <= 4; ++cx) Map_SetObject(MapObject::kCharacter, cx, cx, 1);
    Map_SetObject(MapObject::kWaitingHero, 2, 2, 1);  // walked over like any character
    ASSERT_TRUE(Map_FindBestLoc(1, 1, 0, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 1);

    // An NPC is not walked over.
    Map_SetObject(MapObject::kNpc, 0, 3, 1);
    EXPECT_FALSE(Map_FindBestLoc(1, 1, 0, x, y));
    Map_SetObject(MapObject::kCharacter, 3, 3, 1);

    // A step of height is not taken, unless one side is the joining height 6.
    Map_SetInfo(5, 1, 2);
    Map_SetInfo(6, 1, 2);
    Map_SetInfo(7, 1, 2);
    EXPECT_FALSE(Map_FindBestLoc(1, 1, 0, x, y));
    Map_SetInfo(4, 1, kHeightAnyLevel);
    ASSERT_TRUE(Map_FindBestLoc(1, 1, 0, x, y));
    EXPECT_EQ(x, 5);
}

TEST_F(MapGridTest, FindBestLocBacksOutOfADeadEnd) {
    // A crowd forking at (2, 1): the preferred way (down) leads into a blocked pocket, the other
    // (right) to a free cell. Walls everywhere else.
    MapGrid_Reset(6, 5);
    ground(0, true);
    const struct { int x, y; } crowd[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}};
    for (const auto& c : crowd) {
        Map_SetInfo(c.x, c.y, 0);
        Map_SetObject(MapObject::kMapObject, 9, c.x, c.y);
    }
    Map_SetInfo(4, 1, 0);
    int x = -1, y = -1;
    ASSERT_TRUE(Map_FindBestLoc(1, 1, 0, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 1);
    EXPECT_GT(Path_nCount, 0) << "the pocket was given up";
}

}  // namespace
