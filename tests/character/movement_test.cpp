/*
 * Checks how characters enter cells, step by key, push allies, follow paths and arrive with the
 * party on a map. Most tests load tables, lay a small map from text and then put characters on it,
 * in that order. Results are read both from the character records and from the object grid, since
 * a move has to keep the two in agreement.
 */
#include <string>
#include <vector>

#include "character_fixture.h"
#include "game/character/character_creation.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/data/tables/events.h"

namespace {

// Lays out a map from rows of text: '.' open ground of height 0, '#' blocking, digits open ground
// of that height.
void lay(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and all must be equally
    // long.
    MapGrid_Reset(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            // Blocking is the value 8 and heights fill 0 to 7. A character outside these, '8' or
            // '9' included, becomes open ground of height 0 just as '.' does.
            Map_SetInfo(x, y, c == '#' ? 8 : (c >= '0' && c <= '7' ? c - '0' : 0));
        }
}

// The size goes in before the location, because taking a place claims every cell the body covers.
// Returning the row lets a call be nested where a row is wanted.
int placed(int row, int x, int y, int size = 1) {
    charPool[row].bodySize = size;
    Char_SetLocation(row, x, y);
    return row;
}

// Counts the whole grid array, beyond the laid map too, so a stray claim shows up. A body of size
// 2 counts as four.
int objectsOnMap() {
    int n = 0;
    for (int word : Map_nObject) n += word != kNone;
    return n;
}

TEST_F(CharacterTest, HeightsBlockingAndBoundsDecideACell) {
    load({});
    lay({"0236", "#0.."});
    const int row = placed(hero(0, 1), 1, 1);
    charPool[row].height = 2;
    struct Case {
        int x, y;
        bool allowed;
    };
    // From height 2 the hero may enter heights 2 and 6 but not 3 or 0. The cell at (3, 0) is two
    // columns away, so the check weighs the cell itself and not its distance.
    const Case cases[] = {{1, 0, true},   {2, 0, false}, {3, 0, true},  {0, 1, false},
                          {-1, 0, false}, {4, 0, false}, {0, 2, false}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Char_CheckMoveWithTile(row, c.x, c.y), c.allowed) << c.x << "," << c.y;
    charPool[row].height = 6;  // standing on a joining cell reaches every level
    EXPECT_TRUE(Char_CheckMoveWithTile(row, 2, 0));
    EXPECT_TRUE(Char_CheckMoveWithTile(row, 0, 0));
}

TEST_F(CharacterTest, LargeBodyNeedsAllItsCellsAndOwnsThem) {
    load({});
    lay({".....", ".....", ".....", "....#"});
    const int big = placed(CharMan_Create(CharKind::Monster, kNone), 1, 1, 2);
    EXPECT_EQ(objectsOnMap(), 4);
    EXPECT_TRUE(Char_CheckMove(big, 2, 1));   // overlapping its own cells
    EXPECT_FALSE(Char_CheckMove(big, 3, 2));  // (4, 3) blocks
    const int other = placed(hero(0, 1), 3, 0);
    // From (2, 0) the body would also cover (3, 0), where the hero stands.
    EXPECT_FALSE(Char_CheckMove(big, 2, 0));
    EXPECT_TRUE(Char_MoveByDir(big, 1, 1, 0));
    EXPECT_EQ(charPool[big].tileY, 2);
    EXPECT_EQ(Map_GetObject(1, 1), kNone);
    EXPECT_EQ(Map_GetObjectIDWithType(2, 3, MapObject::kCharacter), big);
    EXPECT_EQ(Map_GetObjectIDWithType(3, 0, MapObject::kCharacter), other);
    // Four cells for the body and one for the hero: a sixth would mean that the step down left an
    // old cell claimed.
    EXPECT_EQ(objectsOnMap(), 5);
}

TEST_F(CharacterTest, BodyAtTheEdgeWritesOnlyCellsOfTheMap) {
    load({});
    MapGrid_Reset(20, 20);
    const int big = placed(CharMan_Create(CharKind::Monster, kNone), 19, 19, 2);
    EXPECT_EQ(objectsOnMap(), 1);
    // Of the four cells only (19, 19) is on the map. The raw word for column 20 is read too, so a
    // stray claim is seen whatever the accessor answers for that column.
    EXPECT_EQ(Map_nObject[19 * kMapMaxTiles + 20], kNone);
    EXPECT_EQ(Map_GetObject(20, 19), kNone);
    Map_SetItem(-1, 3);
    EXPECT_FALSE(Map_GetItem(-1, 3));
    EXPECT_TRUE(Map_IsBlocking(20, 0));
    (void)big;
}

TEST_F(CharacterTest, KeyStepSlidesAlongAWall) {
    load({});
    struct Case {
        std::vector<std::string> map;
        int x, y;  // where the hero ends
        // The way he faces afterwards, 0 down, 1 left, 2 up, 3 right. It is the way he slid, not
        // the key pressed, which is left in each case.
        int direction;
    };
    const Case cases[] = {
        {{"......", "......", ".#....", "......", "......"}, 2, 1, 2},  // tie: up
        {{"......", ".#....", ".#....", "......", "......"}, 2, 3, 0},  // below is nearer
        {{"#.....", "##....", "##....", "##....", "##...."}, 2, 1, 2},  // only up, two rows away
    };
    for (const Case& c : cases) {
        lay(c.map);
        // One hero serves all the cases. Emptying the grid and unsetting his tile keeps claims of
        // the previous map out of the next.
        Map_nObject.fill(kNone);
        const int row = 0;
        if (charPool[row].isFree()) hero(0, 1, row);
        charPool[row].tileX = kNone;
        placed(row, 2, 2);
        ASSERT_TRUE(Char_MoveByKey(row, 1)) << c.x << "," << c.y;
        EXPECT_EQ(charPool[row].tileX, c.x);
        EXPECT_EQ(charPool[row].tileY, c.y);
        EXPECT_EQ(charPool[row].direction, c.direction);
    }
    lay({"###", "#.#", "###"});
    Map_nObject.fill(kNone);
    charPool[0].tileX = kNone;
    placed(0, 1, 1);
    EXPECT_FALSE(Char_MoveByKey(0, 1));
    EXPECT_EQ(Char_FindBestDirection(0, 1, 1, 1, 0, 2), kNone);
}

TEST_F(CharacterTest, KeyStepAtTheEdgeOfTheMapStays) {
    load({});
    lay({"...", "...", "..."});
    const int row = placed(hero(0, 1), 0, 1);
    EXPECT_FALSE(Char_MoveByKey(row, 1));
    EXPECT_FALSE(Char_MoveByKey(placed(row, 1, 2), 0));
    // Placing him a second time must have freed (0, 1), or two cells would be claimed.
    EXPECT_EQ(objectsOnMap(), 1);
    EXPECT_EQ(charPool[row].tileX, 1);
    EXPECT_EQ(charPool[row].tileY, 2);
}

TEST_F(CharacterTest, IdleAllyStepsAsideWhileABusyOneBlocks) {
    load({});
    lay({".....", ".....", "....."});
    const int me = placed(hero(0, 1), 1, 1);
    const int ally = placed(hero(1, 1), 2, 1);
    ASSERT_TRUE(Char_MoveByKey(me, 3));
    EXPECT_EQ(charPool[me].tileX, 2);
    EXPECT_EQ(charPool[ally].tileY, 2);  // pushed from the left it tries down first
    EXPECT_EQ(charPool[ally].direction, 0);

    charPool[ally].currentAction = 40;  // busy
    placed(me, 2, 1);
    placed(ally, 3, 1);
    // The rows above and below are open, yet he does not slide round the ally: a body in the way
    // stops the step where a wall would turn it.
    EXPECT_FALSE(Char_MoveByKey(me, 3));
    // Back to standing first, so that the next refusal can come only from the stun.
    charPool[ally].currentAction = charPool[ally].actionSlots[ActSlot::kStand];
    charPool[ally].states.set(CharState::Stunned);
    EXPECT_FALSE(Char_MoveByKey(me, 3));
    const int monster = placed(CharMan_Create(CharKind::Monster, kNone), 1, 1);
    EXPECT_FALSE(Char_MoveByKey(me, 1));  // the other side is never pushed
    (void)monster;
}

TEST_F(CharacterTest, AWedgedIdleAllyChangesPlacesWithTheHeroWhoPushesIntoHim) {
    load({});
    // A lane one cell wide: the first ally has neither side nor the cell ahead to step to.
    lay({"#####", ".....", "#####"});
    const int me = placed(hero(0, 1), 1, 1);
    const int first = placed(hero(1, 1), 2, 1);
    const int second = placed(hero(2, 1), 3, 1);
    ASSERT_TRUE(Char_MoveByKey(me, 3));
    EXPECT_EQ(charPool[me].tileX, 2);
    EXPECT_EQ(charPool[first].tileX, 1);
    EXPECT_EQ(charPool[first].direction, 1);
    // The push does not travel down the lane: the second ally stays although (4, 1) ahead of him
    // is free.
    EXPECT_EQ(charPool[second].tileX, 3);
    // The grid holds each of the three where his record says he stands.
    EXPECT_EQ(objectsOnMap(), 3);
    for (const int row : {me, first, second})
        EXPECT_EQ(Map_GetObjectIDWithType(charPool[row].tileX, 1, MapObject::kCharacter), row);

    // One who cannot move at all stays where he is, and so does the hero.
    charPool[second].states.set(CharState::Stunned);
    // There is room at (4, 1), so it is the stun that rules out both stepping on and changing
    // places.
    EXPECT_FALSE(Char_MoveByKey(me, 3));
    EXPECT_EQ(charPool[me].tileX, 2);
    EXPECT_EQ(charPool[second].tileX, 3);
}

TEST_F(CharacterTest, PathGoesStraightAndIsRetriedWhenBlocked) {
    load({});
    lay({"........", "........", "........"});
    const int row = placed(hero(0, 1), 2, 1);
    Char_SetPath(row, 6, 1, 0);
    const CharRecord& c = charPool[row];
    // Steps start at slot 1 and pathIndex names the next one to take; slot 0 stays unused. From x
    // 2 to x 6 slots 1 to 4 hold 3, 4, 5 and 6, and kNone in slot 5 ends the path. Laying the path
    // moves nobody.
    EXPECT_EQ(c.pathIndex, 1);
    EXPECT_EQ(c.pathX[0], kNone);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(c.pathX[i], 2 + i);
        EXPECT_EQ(c.pathY[i], 1);
    }
    EXPECT_EQ(c.pathX[5], kNone);
    EXPECT_EQ(c.tileX, 2);
    EXPECT_EQ(c.destX, 6);

    ASSERT_TRUE(Char_MoveAsPath(row));
    const int blocker = placed(CharMan_Create(CharKind::Monster, kNone), 4, 1);
    EXPECT_FALSE(Char_MoveAsPath(row));
    EXPECT_EQ(c.pathIndex, 2);  // the same step again next time
    Char_SetLocation(blocker, 4, 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Char_MoveAsPath(row));
    EXPECT_EQ(c.tileX, 6);
    EXPECT_EQ(c.direction, 3);
    // Reaching the end mark reports no move and sets the index back to 0, which tells a finished
    // path from a blocked one, whose index stays.
    EXPECT_FALSE(Char_MoveAsPath(row));
    EXPECT_EQ(c.pathIndex, 0);
}

TEST_F(CharacterTest, PathBacksOutOfADeadEnd) {
    load({});
    lay({"#######", "#...###", "##.####", "##....#", "#######"});
    const int row = placed(hero(0, 1), 1, 1);
    Char_SetPath(row, 5, 3, 0);
    const CharRecord& c = charPool[row];
    // (3, 1) is the pocket: the search gives it up and leaves from (2, 1) downward.
    const std::vector<std::pair<int, int>> expected{{2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.pathX[i + 1], expected[i].first) << i;
        EXPECT_EQ(c.pathY[i + 1], expected[i].second) << i;
    }
    EXPECT_EQ(c.pathX[expected.size() + 1], kNone);
    // The list holds the cell given up, not those of the route that was kept.
    EXPECT_EQ(Path_nCount, 1);
    EXPECT_TRUE(Path_CheckAlready(3, 1));
}

TEST_F(CharacterTest, PathStopsShortWithinReachAndAtTwentyNineSteps) {
    load({});
    MapGrid_Reset(48, 3);
    const int row = placed(hero(0, 1), 0, 1);
    // A reach of 2 ends the path at x 3, two cells short of the target at 5.
    Char_SetPath(row, 5, 1, 2);
    EXPECT_EQ(charPool[row].pathX[3], 3);
    EXPECT_EQ(charPool[row].pathX[4], kNone);
    Char_SetPath(row, 40, 1, 0);
    // A full path has no kNone behind its last step, so code that walks it must also stop at
    // kPathSteps.
    EXPECT_EQ(charPool[row].pathX[kPathSteps - 1], kPathSteps - 1);  // no end mark after 29 steps
}

TEST(PathList, HoldsAHundredCells) {
    Path_nCount = 0;
    // The cells are all different, filled in rows of 48: the hundredth, i = 99, is (3, 2), which
    // is looked up below.
    for (int i = 0; i < kPathListSize; ++i) ASSERT_TRUE(Path_AddUsed(i % 48, i / 48));
    EXPECT_FALSE(Path_AddUsed(47, 47));
    EXPECT_EQ(Path_nCount, kPathListSize);
    EXPECT_TRUE(Path_CheckAlready(3, 2));
    EXPECT_FALSE(Path_CheckAlready(47, 47));
}

}  // namespace

namespace {

TEST_F(CharacterTest, MovingThePartyOnItsMapReplacesEveryMember) {
    // Event 33 waits on the bottom-left cell of map 1.
    load({{Evt, 33, "nCondBegin", 0},
          {Evt, 33, "nCondEnd", 1},
          {EvtCond, 0, "nType", 3},
          {EvtCond, 0, "nOption1", 1},
          {EvtCond, 0, "nOption2", 0x000B000B}});
    MapGrid_Reset(20, 12);
    // Stands in for the search for a free cell, trying row y and then y + 1 in each column. With
    // the lead on (19, 5), the follower gets (19, 6).
    g_charLinks.findBestLoc = [](int x, int y, int, int& ox, int& oy) {
        // The nearest free cell in the row below, from the left.
        for (ox = x; ox < Map_nRowTileCnt; ++ox)
            for (oy = y; oy <= y + 1; ++oy)
                if (Map_GetObject(ox, oy) == kNone && Map_CheckCoord(ox, oy)) return true;
        return false;
    };
    Party_nLoc = 0;
    const int lead = placed(hero(0, 3), 2, 2);
    const int follower = placed(hero(1, 3), 3, 2);
    const int fallen = placed(hero(2, 3), 4, 2);
    charPool[fallen].states = Flags<CharState>(CharState::Dead);
    nPlayerList = {lead, follower, fallen};
    pSelectedCharacter = lead;
    // Set so that the move can be seen to clear it.
    charPool[lead].inCombat = 1;
    Evt_nEvent = kNone;

    // Column 48 lies past the edge of a map 20 wide, so the party arrives in the last column, 19.
    EXPECT_EQ(CharMan_MoveToMap(Map_nID, 48, 5), 1);
    EXPECT_EQ(charPool[lead].tileX, 19);
    EXPECT_EQ(charPool[lead].tileY, 5);
    EXPECT_EQ(charPool[follower].tileX, 19);
    EXPECT_EQ(charPool[follower].tileY, 6);
    EXPECT_EQ(charPool[fallen].tileX, 4);  // the fallen stay behind
    EXPECT_EQ(Map_GetObject(2, 2), kNone);
    EXPECT_EQ(charPool[lead].inCombat, 0);
    EXPECT_EQ(Party_nLoc, 0u);  // a move on the same map keeps the entry tile

    // An event on the arrival cell takes over.
    Map_SetEvent(0, 11);
    // Row 48 is brought back to 11, the last row, which is the event's cell. The call then gives
    // kNone instead of 1, and the event and game state show what took over.
    EXPECT_EQ(CharMan_MoveToMap(Map_nID, 0, 48), kNone);
    EXPECT_EQ(Evt_nEvent, 33);
    EXPECT_EQ(nGameState, 12);
    Evt_nEvent = kNone;
}

}  // namespace
