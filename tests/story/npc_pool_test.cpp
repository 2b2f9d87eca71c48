/*
 * Exercises the fixed pool of NPC slots together with the map grid, and the mark an NPC carries
 * for its quests and dialogues. The first tests create entries through NPCMan_Create, which takes
 * a kind, a data id, a level and a tile and returns a slot, and then compare the pool record with
 * the grid cell. The later ones load small quest and dialogue tables, set the states by hand and
 * let NPC_InitState work the mark out again. Pool, grid and quest states are globals, so the order
 * of the steps inside a test matters.
 */
#include "game/story/npc_pool.h"

#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/item/map_items.h"
#include "story_fixture.h"

namespace story_test {
namespace {

using NpcPool = StoryTest;

// These are data ids, not pool slots; NPCMan_GetNPC turns such an id into a slot.
constexpr int kElder = 10, kSmith = 11;

TEST_F(NpcPool, AFullPoolRefusesTheNextNpcAndLeavesTheGridAlone) {
    // Slots are handed out in ascending order, so each result equals i. The tiles run 16 to a row:
    // slot 17 goes to (1, 1).
    for (int i = 0; i < kNpcPoolSize; ++i) ASSERT_EQ(NPCMan_Create(NpcObject::Npc, 1, 1, i % 16, i / 16), i);
    EXPECT_EQ(NPCMan_Create(NpcObject::Npc, 2, 1, 5, 5), kNone);
    // This holds only while the pool has at most 85 slots, because the loop gives tile (5, 5) to i
    // = 5 * 16 + 5 = 85.
    EXPECT_EQ(Map_GetObject(5, 5), kNone);
    NPCMan_Dellocate(7);
    EXPECT_EQ(NPCMan_Allocate(), 7) << "the lowest free slot";
}

TEST_F(NpcPool, MapObjectsAreNeitherFoundByIdNorRemovedWithTheNpcs) {
    // The map object shares the elder's id and is created before it, so a search by id that
    // ignored the kind could return the sign instead.
    const int sign = NPCMan_Create(NpcObject::MapObject, kElder, 1, 1, 1);
    const int elder = NPCMan_Create(NpcObject::Npc, kElder, 1, 2, 2);
    // Passing kNone for both coordinates makes an NPC without a tile. The tile then reads back as
    // kUnplaced, so that is the value to compare with before using it as a grid index.
    const int smith = NPCMan_Create(NpcObject::Npc, kSmith, 1, kNone, kNone);
    EXPECT_EQ(NPCMan_GetNPC(kElder), elder);
    EXPECT_EQ(Map_GetObjectIDWithType(1, 1, MapObject::kMapObject), sign);
    EXPECT_EQ(NPC_GetTileX(smith), kUnplaced);

    NPCMan_RemoveAll();
    EXPECT_TRUE(npcPool[elder].isFree());
    EXPECT_TRUE(npcPool[smith].isFree()) << "an unplaced NPC is removed without touching the grid";
    EXPECT_EQ(Map_GetObject(2, 2), kNone);
    EXPECT_FALSE(npcPool[sign].isFree());
    EXPECT_NE(Map_GetObject(1, 1), kNone);
    EXPECT_EQ(NPCMan_GetNPC(kElder), kNone);
    EXPECT_EQ(NPC_SetState(NPCMan_GetNPC(kElder), NpcState::MarkA), kNone) << "slot -1 is ignored";
    NPCData_RemoveAll(kSmith);  // none left: nothing happens
}

TEST_F(NpcPool, SettersCutToTheirFieldsAndTheLevelIsKept) {
    const int slot = NPCMan_Create(NpcObject::Npc, 300, 42, kNone, kNone);
    // The data id is kept in 8 bits: 300 comes back as 300 - 256 = 44.
    EXPECT_EQ(NPC_GetNPCData(slot), 300 & 0xff);
    EXPECT_EQ(NPC_GetLevel(slot), 42);
    NPC_SetParam(slot, 0x12345);
    EXPECT_EQ(NPC_GetParam(slot), 0x2345);
    // A tile coordinate has 8 bits, so 0x1ff loses its ninth bit, while the parameter above keeps
    // 16.
    NPC_SetTileX(slot, 0x1ff);
    EXPECT_EQ(NPC_GetTileX(slot), 0xff);
}

TEST_F(NpcPool, AnNpcPlacedOnAHeroMovesTheHeroToTheNearestFreeTile) {
    // A character's position is held twice, in its record and in the grid. Both are set here, and
    // both are checked after the move.
    charPool[kHeroRow].tileX = 4;
    charPool[kHeroRow].tileY = 4;
    Map_SetObject(MapObject::kCharacter, kHeroRow, 4, 4);
    const int slot = NPCMan_Create(NpcObject::Npc, kElder, 1, 4, 4);
    EXPECT_EQ(Map_GetObjectIDWithType(4, 4, MapObject::kNpc), slot);
    const int x = charPool[kHeroRow].tileX, y = charPool[kHeroRow].tileY;
    // The tile is packed into one number, so 404 stands for (4, 4). The next check also rules out
    // diagonal neighbours, whose distance would be 2.
    EXPECT_NE(x * 100 + y, 404);
    EXPECT_EQ(std::abs(x - 4) + std::abs(y - 4), 1) << "a neighbour of the NPC's tile";
    EXPECT_EQ(Map_GetObjectIDWithType(x, y, MapObject::kCharacter), kHeroRow);
}

// A beaten monster that becomes a person where it fell: its loot lies on the cell the NPC takes.
TEST_F(NpcPool, AnNpcPlacedOnLootPutsItBesideWhereAHeroCanTakeIt) {
    ItemMap_Init();
    for (int piece = 0; piece < 2; ++piece) ItemMap_DropItem(makeItem(kMoneyItem, 1, 10), 9, 6);
    // With (9, 5) taken the loot is expected on (8, 6), which fixes the order in which neighbours
    // are tried: y - 1 before x - 1.
    Map_SetItem(9, 5);  // the first neighbour already holds something: the next free one is chosen
    const int keeper = NPCMan_Create(NpcObject::Npc, kElder, 1, 9, 6);
    EXPECT_EQ(Map_GetObjectIDWithType(9, 6, MapObject::kNpc), keeper);
    EXPECT_EQ(ItemMap_GetCount(9, 6), 0);
    EXPECT_FALSE(Map_GetItem(9, 6));
    EXPECT_EQ(ItemMap_GetCount(8, 6), 2) << "both pieces moved together";
    EXPECT_TRUE(Map_GetItem(8, 6));
    EXPECT_EQ(Map_GetObject(8, 6), kNone) << "a hero can step onto it";
}

// Quest 3 is begun at the elder and reported at the smith; quest 4 is begun and reported at the
// smith; quest 5 opens at level 6 at the elder; quest 6 is a collection quest ending at the smith.
class NpcMarks : public StoryTest {
protected:
    void SetUp() override {
        // Each entry writes one table cell: table, row, column, value.
        load({{QuestData, 3, "nType", QuestType::Talk},
              {QuestData, 3, "nBeginNPC", kElder},
              {QuestData, 3, "nEndNPC", kSmith},
              {QuestData, 4, "nType", QuestType::Talk},
              {QuestData, 4, "nBeginNPC", kSmith},
              {QuestData, 4, "nEndNPC", kSmith},
              {QuestData, 5, "nType", QuestType::Talk},
              {QuestData, 5, "nBeginNPC", kElder},
              {QuestData, 5, "nEndNPC", kElder},
              {QuestData, 5, "nLevelLimit", kHeroLevel + 1},
              {QuestData, 6, "nType", QuestType::Collect},
              {QuestData, 6, "nBeginNPC", kElder},
              {QuestData, 6, "nEndNPC", kSmith},
              {QuestData, 6, "nCBegin", 0},
              {QuestData, 6, "nCEnd", 1},
              {QuestC, 0, "nOption", kHerb},
              {QuestC, 0, "nValue", 2},
              {ItemData, kHerb, "nClass", 5},
              {DlgProc, 0, "nNPC", kSmith},
              {DlgProc, 0, "nCondType", DlgCond::Always}});
        // Only quest 3 and the dialogue concern the smith until a test says otherwise.
        for (int q : {4, 5, 6}) Quest_SetState(q, QuestState::Finished);
        fitBags();
        // State 1 counts as done. The dialogue's condition is Always, so while open it would add
        // its own mark to the smith in every test.
        DlgProc_SetState(0, 1);
    }
    static constexpr int kHerb = 400;
};

TEST_F(NpcMarks, TheHighestMarkOfAllQuestsAndDialoguesWins) {
    // Read together, the rows rank the marks: reportable, offer, open dialogue, running, none. In
    // the fourth row quest 3 can be reported, quest 4 is on offer and the dialogue is open, and
    // the first of these wins.
    struct Case {
        const char* what;
        int quest3, quest4, dialogueDone, mark;
    } const cases[] = {
        {"nothing open", QuestState::Finished, QuestState::Finished, 1, NpcState::None},
        {"a running quest ends here", QuestState::Running, QuestState::Finished, 1, NpcState::QuestRunning},
        {"running, and a dialogue is open", QuestState::Running, QuestState::Finished, 0,
         NpcState::DialogueOpen},
        {"reportable beats an offer", QuestState::GoalReached, QuestState::NotStarted, 0,
         NpcState::QuestReportable},
        {"an offer beats a dialogue", QuestState::Finished, QuestState::NotStarted, 0,
         NpcState::QuestOffered},
    };
    const int smith = NPCMan_Create(NpcObject::Npc, kSmith, 1, kNone, kNone);
    for (const Case& c : cases) {
        Quest_SetState(3, c.quest3);
        Quest_SetState(4, c.quest4);
        DlgProc_SetState(0, c.dialogueDone);
        // The smith's slot is reused for all rows, so its mark has to be worked out again once all
        // three states are in place.
        NPC_InitState(smith);
        EXPECT_EQ(NPC_GetState(smith), c.mark) << c.what;
    }
    // The last row leaves an offer and an open dialogue at the smith's id, so an ordinary NPC
    // created here would be marked.
    const int sign = NPCMan_Create(NpcObject::MapObject, kSmith, 1, kNone, kNone);
    EXPECT_EQ(NPC_GetState(sign), NpcState::None) << "a map object carries no mark";
}

TEST_F(NpcMarks, ReachingTheLevelLimitShowsTheOffer) {
    Quest_SetState(5, QuestState::NotStarted);
    // No NPC_InitState is needed after this line: creating an NPC already works out its mark.
    const int elder = NPCMan_Create(NpcObject::Npc, kElder, 1, kNone, kNone);
    EXPECT_EQ(NPC_GetState(elder), NpcState::QuestOffered) << "quest 3 is offered already";
    Quest_SetState(3, QuestState::Finished);
    NPC_InitState(elder);
    EXPECT_EQ(NPC_GetState(elder), NpcState::None) << "quest 5 waits for level 6";
    // The record must hold the new level before the notice is given. NPCMan_OnLevelUp then
    // refreshes the mark of the existing elder without a call to NPC_InitState here.
    charPool[kHeroRow].levelWord.setMain(kHeroLevel + 1);
    NPCMan_OnLevelUp(kHeroRow, kHeroLevel + 1);
    EXPECT_EQ(NPC_GetState(elder), NpcState::QuestOffered);
}

TEST_F(NpcMarks, ACollectionQuestWhoseItemsAreHeldBecomesReportableAtItsEndNpc) {
    Quest_SetState(6, QuestState::Running);
    const int smith = NPCMan_Create(NpcObject::Npc, kSmith, 1, kNone, kNone);
    EXPECT_EQ(NPC_GetState(smith), NpcState::QuestRunning);
    // The quest's condition row asks for two herbs, and each pass saves one, so the amount is
    // reached with the second.
    for (int piece = 0; piece < 2; ++piece) ASSERT_NE(Inven_SaveItem(makeItem(kHerb)), kNone);
    // Working out the mark is more than a read: once this call is done the quest itself stands at
    // GoalReached, not Running.
    NPC_InitState(smith);
    EXPECT_EQ(NPC_GetState(smith), NpcState::QuestReportable);
    EXPECT_EQ(Quest_GetState(6), QuestState::GoalReached);
}

}  // namespace
}  // namespace story_test
