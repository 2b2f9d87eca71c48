#include "game/touch/tap_to_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/maps.h"
#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/npc_pool.h"
#include "game/touch/touch_router.h"
#include "game/world/camera.h"
#include "game/world/field_tick.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"

namespace {

constexpr int kHeroRow = 0;
constexpr int kMonsterRow = 6;
constexpr int kBlockingNibble = 8;
constexpr int kSomeMap = 5;

/// Maps are drawn as text: '#' blocking ground, '.' open ground.
class TapToMove : public ::testing::Test {
protected:
    void SetUp() override {
        TouchRouter_Reset();
        CharMan_Init();
        Map_nID = kSomeMap;
        nState = kNone;  // keys fed by the walk go nowhere; the test reads them from S_nKeyCode
        g_targetAniFrame = kNone;
        g_DoubleTouch = 0;
        Screen_nBeginX = Screen_nBeginY = 0;
        Screen_nBeginTileX = Screen_nBeginTileY = 0;
        for (NPCRecord& npc : npcPool) npc = NPCRecord{};
    }

    void map(const std::vector<std::string>& rows) {
        MapGrid_Reset(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
                if (rows[y][x] == '#') Map_SetInfo(x, y, kBlockingNibble);
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Map_nRowTileCnt - 1;
        Process_nEndTileY = Map_nColTileCnt - 1;
    }
    static CharRecord& place(int row, CharKind kind, int x, int y) {
        CharRecord& c = charPool[row];
        c = CharRecord{};
        c.kind = kind;
        c.tileX = x;
        c.tileY = y;
        c.side = kind == CharKind::Player ? Side::kPlayer : Side::kMonsters;
        return c;
    }
    static CharRecord& hero(int x, int y) {
        nSelectedCharacter = kHeroRow;
        return place(kHeroRow, CharKind::Player, x, y);
    }
    static void npc(int slot, int npcData, int x, int y) {
        npcPool[slot].npcData = static_cast<uint8_t>(npcData);
        Map_SetObject(MapObject::kNpc, slot, x, y);
    }
    /// Runs a whole search as a tap does; the last step's answer.
    static int search(int sx, int sy, int gx, int gy) {
        g_targetX = gx;
        g_targetY = gy;
        FinderInit();
        if (!FinderSetupPath(sx, sy, gx, gy)) return kNone;
        int step;
        while ((step = FinderIteratePath()) == FinderStep::Continue) {
        }
        if (step == FinderStep::GoalReached) FinderFinishPath();
        return step;
    }
    static std::vector<std::pair<int, int>> pathCells() {
        std::vector<std::pair<int, int>> cells;
        for (int i = finderPathCount - 1; i >= 0; --i)
            cells.push_back({nodeX[finderPath[i]], nodeY[finderPath[i]]});
        return cells;
    }
    /// The screen point of a cell, offset from its top left corner.
    static void tap(int x, int y, int dx = 16, int dy = 16, bool press = true) {
        TapToMove_Search(x * 32 + dx, y * 32 + dy, press);
    }
};

TEST_F(TapToMove, SearchFindsTheShortestWayAroundWallsOrRefuses) {
    map({
        "......",
        ".####.",
        "......",
    });
    hero(0, 0);
    // The hero's own cell: the first step reaches the goal and the path is the start alone.
    EXPECT_EQ(search(2, 2, 2, 2), FinderStep::GoalReached);
    EXPECT_EQ(finderPathCount, 1);
    EXPECT_EQ(finderPath[0], 0);

    // Around the wall: 2 + 5 + 2 steps either way, never through it.
    EXPECT_EQ(search(0, 0, 5, 2), FinderStep::GoalReached);
    EXPECT_EQ(finderPathCount, 8);
    EXPECT_EQ(finderPath[finderPathCount - 1], 0) << "the last entry is the start";
    for (const auto& [x, y] : pathCells()) EXPECT_FALSE(Map_IsBlocking(x, y)) << x << "," << y;

    // A wall is refused before any search, and the path stays empty.
    EXPECT_EQ(search(0, 0, 2, 1), kNone);
    EXPECT_EQ(finderPathCount, 0);
    EXPECT_EQ(finderPath[0], kNone);
    EXPECT_EQ(finderRunning, 0);
}

TEST_F(TapToMove, SearchEndsWithoutAPathWhenWalledInOrTooLarge) {
    map({
        ".....",
        "..#..",
        ".#.#.",
        "..#..",
    });
    hero(0, 0);
    EXPECT_EQ(search(0, 0, 2, 2), FinderStep::NoPath);
    EXPECT_EQ(finderRunning, 1) << "a failed search stays running with no path";

    // On the largest map a walled-in goal exhausts the node tables' limit first.
    std::vector<std::string> large(kMapMaxTiles, std::string(kMapMaxTiles, '.'));
    large[40][39] = large[40][41] = large[39][40] = large[41][40] = '#';
    map(large);
    EXPECT_EQ(search(0, 0, 40, 40), FinderStep::TooManyNodes);
    EXPECT_GT(nodeCount, kFinderNodeLimit);
    EXPECT_LE(nodeCount, kFinderNodes);
}

TEST_F(TapToMove, EqualCostsExpandTheEarliestOpenNodeFirst) {
    map({"...", "...", "..."});
    hero(1, 1);
    // The goal lies up and right, a tie: the vertical order tries up before right, and both
    // neighbours then have F = 2.
    FinderInit();
    g_targetX = 2;
    g_targetY = 0;
    ASSERT_EQ(FinderSetupPath(1, 1, 2, 0), 1);
    EXPECT_EQ(finderDirection, 6);
    ASSERT_EQ(FinderIteratePath(), FinderStep::Continue);
    ASSERT_GE(finderOpenSetCount, 2);
    EXPECT_EQ(nodeF[finderOpenSet[0]], nodeF[finderOpenSet[1]]);
    ASSERT_EQ(FinderIteratePath(), FinderStep::Continue);
    EXPECT_EQ(nodeX[finderBestId], 1);
    EXPECT_EQ(nodeY[finderBestId], 0);
}

TEST_F(TapToMove, TapOnAMonsterWalksOntoItsCellAndAimsTheAttack) {
    map({".....", ".....", "....."});
    hero(0, 1);
    place(kMonsterRow, CharKind::Monster, 2, 1);
    tap(2, 1);
    EXPECT_EQ(g_fTarget, 1);
    EXPECT_EQ(g_targetMon, 1);
    EXPECT_EQ(g_targetAniFrame, 0);
    EXPECT_EQ(finderPathCount, 3);
    EXPECT_EQ(nodeX[finderPath[0]], 2) << "the occupied goal is entered";
    EXPECT_EQ(g_TouchedTarget, kMonsterRow);
    EXPECT_EQ(g_PointAttackflag, 1);
    EXPECT_EQ(finderPathPos, finderPathCount - 1);
}

TEST_F(TapToMove, TapJustAboveATargetIsMovedDownNeverUp) {
    map({".....", ".....", "....."});
    hero(0, 2);
    place(kMonsterRow, CharKind::Monster, 2, 1);
    // 3 px right of the centre line and 20 px below the cell's top: the monster below is meant.
    g_targetX = 2;
    g_targetY = 0;
    g_targetPX = 3;
    g_targetPY = 20 - 16;
    FinderCheckTarget();
    EXPECT_EQ(g_targetY, 1);
    EXPECT_EQ(g_targetPY, 20 - 16 - 32);
    // 2 px below the top: the cell to the right is tried, and it holds nothing.
    g_targetY = 0;
    g_targetPY = 2 - 16;
    FinderCheckTarget();
    EXPECT_EQ(g_targetX, 2);
    EXPECT_EQ(g_targetY, 0);
    // A target in the cell above is never taken.
    place(kMonsterRow, CharKind::Monster, 2, 0);
    g_targetY = 1;
    g_targetPY = -15;
    g_targetPX = 0;
    FinderCheckTarget();
    EXPECT_EQ(g_targetY, 1);
}

TEST_F(TapToMove, WhatIsAttackableDependsOnTheMapAndTheMonstersMaster) {
    map({".....", "....."});
    hero(0, 0);
    place(1, CharKind::Player, 1, 0).side = Side::kMonsters;  // a hero of the other side
    place(kMonsterRow, CharKind::Monster, 2, 0);
    CharRecord& summoned = place(kMonsterRow + 1, CharKind::Monster, 3, 0);
    summoned.setSummonRole(LinkRole::Linked);
    summoned.setSummonPartner(kHeroRow);

    struct Case {
        int map, x;
        int monster, move;
    };
    const Case cases[] = {
        {MapId::Arena, 1, 1, CellClass::Monster}, {MapId::Arena, 2, 0, CellClass::Free},
        {kSomeMap, 1, 0, CellClass::Free},        {kSomeMap, 2, kMonsterRow, CellClass::Monster},
        {kSomeMap, 3, 0, CellClass::Free},  // a hero's summon is walked through, never a target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + " x " + std::to_string(c.x));
        Map_nID = c.map;
        EXPECT_EQ(CheckMonster(c.x, 0), c.monster);
        EXPECT_EQ(CheckMove(c.x, 0), c.move);
    }
    EXPECT_EQ(CheckMonster2(3, 0), kNone);
}

TEST_F(TapToMove, CellsAreClassedByWhatStandsThereAndTheHerosHeight) {
    map({"......", "......"});
    hero(0, 0).height = 2;
    npc(0, 10, 1, 0);
    npc(1, 150, 2, 0);  // scenery
    Map_SetObject(MapObject::kMapObject, 2, 3, 0);
    Map_SetObject(MapObject::kWaitingHero, 3, 4, 0);
    Map_SetSpriteInfo(0, 1, kBlockingNibble | 2);
    Map_SetSpriteInfo(1, 1, kBlockingNibble | 1);
    EXPECT_EQ(CheckMove(1, 0), CellClass::Npc);
    EXPECT_EQ(CheckMove(2, 0), CellClass::Free);
    EXPECT_EQ(CheckMove(3, 0), CellClass::MapObject);
    EXPECT_EQ(CheckMove(4, 0), CellClass::WaitingHero);
    EXPECT_EQ(CheckMove(0, 1), CellClass::Blocked) << "an upper block at the hero's height";
    EXPECT_EQ(CheckMove(1, 1), CellClass::Free) << "the hero passes under or over it";
    EXPECT_EQ(CheckTarget(3, 0), CellClass::Free) << "a sign is no target to re-aim at";
}

TEST_F(TapToMove, TapOutsideTheMapIsIgnoredAndTheWalkGoesOn) {
    map({"....", "...."});
    hero(0, 0);
    tap(3, 1);
    ASSERT_EQ(g_fTarget, 1);
    const int count = finderPathCount;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 2}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        g_targetAniFrame = kNone;  // the marker has played: no double tap
        tap(x, y);
        EXPECT_EQ(g_fTarget, 1);
        EXPECT_EQ(finderPathCount, count);
        EXPECT_EQ(g_targetMon, kNone);
    }
}

TEST_F(TapToMove, SecondTapWhileTheMarkerPlaysAimsAtTheNearestMonster) {
    map({"......", "......", "......"});
    hero(0, 0);
    tap(4, 1);
    ASSERT_EQ(g_targetAniFrame, 0);
    // No monster near the old goal: the double tap does nothing at all.
    tap(0, 2);
    EXPECT_EQ(g_targetX, 0);
    EXPECT_EQ(nodeX[finderPath[0]], 4);
    EXPECT_EQ(g_fTarget, 1);

    place(kMonsterRow, CharKind::Monster, 5, 2);
    Map_SetObject(MapObject::kCharacter, kMonsterRow, 5, 2);
    g_targetAniFrame = 2;
    tap(0, 2);
    EXPECT_EQ(g_DoubleTouch, 1);
    EXPECT_EQ(g_targetX, 5);
    EXPECT_EQ(g_targetY, 2);
    EXPECT_EQ(g_targetMon, 1);
    EXPECT_EQ(g_TouchedTarget, kMonsterRow);
}

TEST_F(TapToMove, FieldTouchesPlanOnlyInTouchMode) {
    map({"......", "......"});
    hero(0, 0);
    nState = ShellState::Game;
    nGameState = GAMESTATE_FIELD;
    Config_SetControl(ControlMode::Pad);
    EVENT_POINT_PRESS(3 * 32 + 5, 1 * 32 + 5);
    EXPECT_EQ(g_fTarget, kNone);

    Config_SetControl(ControlMode::Touch);
    EVENT_POINT_PRESS(3 * 32 + 5, 1 * 32 + 5);
    EXPECT_EQ(g_fTarget, 1);
    EXPECT_EQ(nodeX[finderPath[0]], 3);
    // A drag re-plans at once, and is never a double tap although the marker still plays.
    EVENT_POINT_MOVE(5 * 32 + 5, 1 * 32 + 5);
    EXPECT_EQ(g_DoubleTouch, 0);
    EXPECT_EQ(nodeX[finderPath[0]], 5);
    nState = kNone;
}

TEST_F(TapToMove, WalkPressesTheWayThenStopsBesideATalkingNpc) {
    map({".....", "....."});
    CharRecord& h = hero(0, 0);
    h.direction = Direction::kDown;
    h.actionSlots[ActSlot::kStand] = 3;
    h.currentAction = 3;
    npc(0, 10, 3, 0);
    tap(3, 0);
    ASSERT_EQ(g_fTarget, 1);
    ASSERT_EQ(g_targetNPC, 1);
    std::vector<int> keys;
    for (int frame = 0; frame < 6 && g_fTarget == 1; ++frame) {
        S_nKeyCode = kNone;
        ChatacterPathManager();
        keys.push_back(S_nKeyCode);
        // The hero reaches the cell its key points at before the next frame.
        if (S_nKeyCode == GameKey::Right && finderPathPos > 0) ++h.tileX;
    }
    // The last step is refused by the NPC's cell; once standing, the hero turns to it and talks.
    EXPECT_EQ(keys, (std::vector<int>{GameKey::Right, GameKey::Right, GameKey::Right, GameKey::Ok}));
    EXPECT_EQ(h.tileX, 2);
    EXPECT_EQ(h.direction, Direction::kRight);
    EXPECT_EQ(g_fTarget, 0);
}

TEST_F(TapToMove, FailedSearchEndsTheWalkUnderWay) {
    map({"..#", "..."});
    hero(0, 0);
    tap(1, 1);
    ASSERT_EQ(g_fTarget, 1);
    tap(2, 0, 16, 16, false);  // a drag onto the wall
    EXPECT_EQ(g_fTarget, 0);
    EXPECT_EQ(finderPathCount, 0);
    ChatacterPathManager();
    EXPECT_EQ(swData, kNone);
}

}  // namespace
