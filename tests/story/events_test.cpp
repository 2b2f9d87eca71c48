/*
 * Checks what lets an event start, and the table of records about moved NPCs that a map load
 * applies. Conditions are loaded as table rows and tried singly through EvtCond_Check, then
 * through the scan, the tile lookup and the kill lookup. The record tests write with NPCLoc_Add
 * and compare the used slots in table order, which relies on the empty table that SetUp prepares.
 */
#include <vector>

#include "game/data/tables/events.h"
#include "game/story/events.h"
#include "game/story/quests.h"
#include "story_fixture.h"

namespace {

using namespace story_test;

/// A tile rectangle of an area condition.
constexpr int area(int x1, int y1, int x2, int y2) {
    // One byte for each coordinate, with x1 on top: area(2, 2, 3, 4) is 0x02020304. A value
    // outside 0 to 255 would run into its neighbour.
    return (x1 << 24) | (y1 << 16) | (x2 << 8) | y2;
}

class EventTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        Events_Reset();
        NPCLoc_Init();
    }

    // Free slots are skipped but the table order is kept, so the comparisons below also fix the
    // order of the records.
    static std::vector<int> entries() {
        std::vector<int> out;
        for (int entry : NPCLoc_nData)
            if (entry != kNone) out.push_back(entry);
        return out;
    }

    static int entry(int npc, int map, int x, int y, int kind) {
        return NPCLocWord::make(npc, map, x, y, kind);
    }
};

TEST_F(EventTest, EachConditionKindHoldsWhenItsWorldDoes) {
    load({{EvtCond, 0, "nType", EvtCondKind::QuestState},
          {EvtCond, 0, "nOption1", 7},
          {EvtCond, 0, "nOption2", 1},
          {EvtCond, 1, "nType", EvtCondKind::QuestState},
          {EvtCond, 1, "nOption1", 7},
          {EvtCond, 1, "nOption2", 2},
          {EvtCond, 2, "nType", EvtCondKind::EventFlag},
          {EvtCond, 2, "nOption1", 9},
          {EvtCond, 2, "nOption2", 1},
          {EvtCond, 3, "nType", EvtCondKind::Always},
          {EvtCond, 4, "nType", EvtCondKind::MapArea},
          {EvtCond, 4, "nOption1", 12},
          {EvtCond, 5, "nType", EvtCondKind::Kill},
          {EvtCond, 5, "nOption1", 40},
          {EvtCond, 6, "nType", EvtCondKind::Never},
          {EvtCond, 7, "nType", 9}});
    // SetUp ran this before the tables were loaded, so it is run again on the new ones.
    Events_Reset();
    struct Case {
        int questState, flag, map;
        int holds[8];
    };
    // Row 0 asks for option 1 and holds in both Running and GoalReached; row 1 asks for option 2
    // and holds in GoalReached alone; neither holds once the quest is Finished. Row 4 gives no
    // rectangle and holds on map 12 as a whole. The kill row fails in each case, and the bare type
    // 9 holds in each.
    const Case cases[] = {
        {QuestState::Running, 0, 1, {1, 0, 0, 1, 0, 0, 0, 1}},
        {QuestState::GoalReached, 1, 12, {1, 1, 1, 1, 1, 0, 0, 1}},
        {QuestState::Finished, 0, 12, {0, 0, 0, 1, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Quest_SetState(7, c.questState);
        Evt_SetState(9, c.flag);
        Map_nID = c.map;
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(EvtCond_Check(row), c.holds[row])
                << "row " << row << " with quest state " << c.questState << ", flag " << c.flag << ", map "
                << c.map;
    }
}

TEST_F(EventTest, TheScanStartsThePlainEventAndMarksWhereAnAreaEventWaits) {
    load({{Evt, 1, "nCondBegin", 0},
          {Evt, 1, "nCondEnd", 1},
          {Evt, 2, "nCondBegin", 0},
          {Evt, 2, "nCondEnd", 0},
          {Evt, 3, "nCondBegin", 0},
          {Evt, 3, "nCondEnd", 0},
          {Evt, 3, "nRepeat", 1},
          {EvtCond, 0, "nType", EvtCondKind::MapArea},
          {EvtCond, 0, "nOption1", 1},
          {EvtCond, 0, "nOption2", area(2, 2, 3, 4)}});
    Map_nID = 1;
    // One call has two effects: it returns event 2 and marks the cells of event 1's rectangle, x 2
    // to 3 and y 2 to 4 with both ends included.
    EXPECT_EQ(Evt_CheckAll(), 2) << "the first event without an area, in event order";
    EXPECT_TRUE(Map_GetEvent(2, 2));
    EXPECT_TRUE(Map_GetEvent(3, 4));
    EXPECT_FALSE(Map_GetEvent(4, 4));
    EXPECT_EQ(Evt_FindOnLoc(3, 3), 1);
    EXPECT_EQ(Evt_FindOnLoc(4, 3), kNone);

    Evt_SetState(2, 1);
    EXPECT_EQ(Evt_CheckAll(), 3);
    // A repeatable event that is the only one pending does not chain into itself.
    Evt_nEvent = 3;
    nGameState = GAMESTATE_EVENT;
    // Event 2 is done and event 1 waits for its area, so event 3 is the only candidate. Its own
    // flag still counts as set during the scan, which keeps it from being picked.
    Evt_OnFinish(3);
    EXPECT_EQ(Evt_nEvent, kNone);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(Evt_GetState(3), 0) << "its flag is cleared after the scan";
    EXPECT_EQ(Evt_CheckAll(), 3);

    Map_nID = 2;
    EXPECT_EQ(Evt_FindOnLoc(3, 3), kNone) << "the area is on map 1 only";
}

TEST_F(EventTest, AKillStartsItsEventOnceWhateverItsOtherConditions) {
    load({{Evt, 4, "nCondBegin", 0},
          {Evt, 4, "nCondEnd", 2},
          {EvtCond, 0, "nType", EvtCondKind::Never},
          {EvtCond, 1, "nType", EvtCondKind::Kill},
          {EvtCond, 1, "nOption1", 40}});
    // The Never row comes first in the range, yet the kill row behind it is found and is enough.
    EXPECT_EQ(Evt_OnKill(40), 4);
    EXPECT_EQ(Evt_OnKill(41), kNone);
    EXPECT_EQ(Evt_CheckAll(), kNone) << "a scan never starts a kill event";
    Evt_SetState(4, 1);
    EXPECT_EQ(Evt_OnKill(40), kNone);
}

TEST_F(EventTest, RecordsOfMovedNpcsReplaceAndUndoOneAnother) {
    using K = NPCLocKind::Id;
    NPCLoc_Add(5, 3, 4, 4, K::Gone);
    NPCLoc_Add(5, 3, 4, 4, K::Placed);
    EXPECT_EQ(entries(), (std::vector<int>{entry(5, 3, 4, 4, K::Placed)}))
        << "a placement replaces the removal";
    NPCLoc_Add(5, 3, 4, 4, K::Placed);
    EXPECT_EQ(entries().size(), 1u) << "the same record twice is one";
    NPCLoc_Add(5, 3, 4, 4, K::Gone);
    EXPECT_EQ(entries(), (std::vector<int>{entry(5, 3, 4, 4, K::Gone)})) << "the placement is undone";

    NPCLoc_Add(6, 3, 1, 1, K::Placed);
    NPCLoc_Add(6, 8, 1, 1, K::Placed);
    NPCLoc_Add(0, 3, 0, 0, K::MapEmptied);
    NPCLoc_Add(7, 3, 2, 2, K::Placed);
    // The emptied record stands ahead of NPC 6's older one on map 8, so it took a slot given up by
    // map 3's records.
    EXPECT_EQ(entries(), (std::vector<int>{entry(0, 3, 0, 0, K::MapEmptied), entry(6, 8, 1, 1, K::Placed)}))
        << "an emptied map forgets its records and takes no more";

    NPCLoc_Remove(NPCLocRemove::ByNpc, 6);
    // The emptied record carries NPC number 0, so a plain comparison of numbers would delete it
    // here.
    NPCLoc_Remove(NPCLocRemove::ByNpc, 0);
    EXPECT_EQ(entries(), (std::vector<int>{entry(0, 3, 0, 0, K::MapEmptied)}))
        << "by NPC spares an emptied map";
    NPCLoc_Remove(NPCLocRemove::ByMap, 3);
    EXPECT_TRUE(entries().empty());

    // Map and x differ for each i, so no two records merge: i = 40 gives map 11 and x 0. The last
    // one is one more than the table holds.
    for (int i = 0; i < kNpcLocCount + 1; ++i) NPCLoc_Add(i % 100, 10 + i / 40, i % 40, 1, K::Placed);
    EXPECT_EQ(entries().size(), static_cast<size_t>(kNpcLocCount)) << "a full table drops the new record";
}

TEST_F(EventTest, AMapLoadPutsTheRecordedNpcsInPlace) {
    Map_nID = 3;
    ASSERT_NE(NPCMan_Create(NpcObject::Npc, 5, 1, 2, 2), kNone);
    const int gone = NPCMan_Create(NpcObject::Npc, 7, 1, 3, 3);
    const int stays = NPCMan_Create(NpcObject::Npc, 8, 1, 4, 4);
    ASSERT_NE(stays, kNone);
    NPCLoc_Add(5, 3, 6, 6, NPCLocKind::Placed);
    NPCLoc_Add(7, 3, 3, 3, NPCLocKind::Gone);
    NPCLoc_Add(8, 9, 4, 4, NPCLocKind::Gone);  // another map's
    NPCLoc_Load();

    EXPECT_TRUE(npcPool[gone].isFree());
    EXPECT_EQ(Map_GetObject(2, 2), kNone);
    EXPECT_EQ(Map_GetObject(3, 3), kNone);
    // The NPC is looked up again by its id, as nothing here relies on it keeping its pool index
    // through the load.
    const int placed = NPCMan_GetNPC(5);
    ASSERT_NE(placed, kNone);
    EXPECT_EQ(NPC_GetTileX(placed), 6);
    EXPECT_EQ(NPC_GetTileY(placed), 6);
    EXPECT_EQ(Map_GetObjectIDWithType(4, 4, 0), stays);
}

}  // namespace
