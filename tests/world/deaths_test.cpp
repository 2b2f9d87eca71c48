/*
 * Checks what follows a monster's death, along with the target frame, scroll collections, portal
 * choices and the skill reset. The fixture loads a small set of table edits that the tests share,
 * then places a level 10 hero who can receive experience. Monsters are created directly or through
 * spawn points and handed to the function under test. The results are read back from the global
 * pools, the object map, the spawn timers and the quest words.
 */
#include <cstdint>

#include "character/character_fixture.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_talk.h"
#include "game/ui/text_box.h"
#include "game/world/deaths.h"
#include "game/world/quest_state.h"
#include "game/world/spawner.h"
#include "game/world/world_links.h"

namespace {

TEST(TargetFrame, NameColoursFollowTheLevelGap) {
    // Both ends of each colour band are listed, so a boundary shifted by one level fails here. The
    // bands mirror each other around the middle one, which runs from -1 to 1.
    const std::pair<int, int> cases[] = {{-20, 1}, {-8, 1},   {-7, 61}, {-4, 61}, {-3, 66},
                                         {-2, 66}, {-1, 137}, {0, 137}, {1, 137}, {2, 121},
                                         {3, 121}, {4, 109},  {7, 109}, {8, 80},  {30, 80}};
    for (const auto& [gap, colour] : cases) EXPECT_EQ(Target_ColourOfGap(gap), colour) << gap;
}

TEST(TargetFrame, BarsNeverDivideByZeroOverflowOrOverrun) {
    struct Case {
        // Both large values still fit in 32 bits, but their product with the bar's length does
        // not: 2,000,000,000 * 24 / 2,100,000,000 is 22.86, cut down to 22.
        int64_t value, maximum;
        int full, width;
    };
    const Case cases[] = {
        {16, 16, 16, 16},
        {8, 16, 16, 8},
        {40, 16, 16, 16},
        {0, 0, 16, 0},
        {5, -3, 76, 0},
        {-5, 10, 76, 0},                         // a value below 0 shows nothing
        {2'000'000'000, 2'100'000'000, 24, 22},  // experience at high levels passes 32 bits times 24
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bar_Width(c.value, c.maximum, c.full), c.width) << c.value << "/" << c.maximum;
}

class DeathsTest : public CharacterTest {
protected:
    void SetUp() override {
        // Rows are shared between tests, so a change here can reach several of them. Scroll rows 1
        // and 30 name the same monster on purpose, to show which of the two a kill marks. Portal
        // rows 0, 1 and 4 belong to NPC 5 and row 2 to NPC 6.
        load(std::vector<pack::CellEdit>{{Monster, 10, "nLevel", 9},
                                         {Monster, 10, "nImageIndex", 3},
                                         {Monster, 11, "nImageIndex", 4},
                                         {MonImg, 3, "nLife", 100},
                                         {MonImg, 4, "nLife", 100},
                                         {NScroll, 0, "nMonster", 10},
                                         {NScroll, 1, "nMonster", 11},
                                         {NScroll, 30, "nMonster", 11},
                                         {NScroll, 30, "nHigh", 1},
                                         {ActData, 40, "nSkill", 1},
                                         {ActData, 41, "nSkill", 1},
                                         {ActData, 41, "nHidden", 1},
                                         {Portal, 0, "nNPCData", 5},
                                         {Portal, 0, "nMap", 221},
                                         {Portal, 1, "nNPCData", 5},
                                         {Portal, 1, "nMap", 1},
                                         {Portal, 2, "nNPCData", 6},
                                         {Portal, 2, "nMap", 30},
                                         {Portal, 4, "nNPCData", 5},
                                         {Portal, 4, "nMap", 40},
                                         // A breakable lamp that always bursts into a potion.
                                         {Monster, 12, "nType", 1},
                                         {Monster, 12, "nImageIndex", 3}} +
                 pack::dropEvent(0, 12, DropOutcome::ExtraItem, ItemId::HealthPotion, 10000),
             // The option marks and line breaks that the string files supply.
             {{"ConstString_strText", 109, "$O%02d"}, {"Symbol_strText", 2, "&"}});
        // The resets come after the tables are loaded and before the hero is made, so that no
        // quest, spawn point or target of an earlier test carries over.
        QuestState_Reset();
        Spawner_Reset();
        Deaths_Reset();
        hero(0, 10, 0);
        Char_SetAttribute(0, Attr::Hp, 5);  // standing, so that it shares experience
        nPlayerList[0] = 0;
        pSelectedCharacter = 0;
        World_FillLinks();
    }
    void TearDown() override { Deaths_Reset(); }

    // Returns the pool row of the new monster, or kNone, which callers compare against before
    // using it as an index.
    static int monster(int id, int x, int y) {
        return CharMan_CreateMonster(id, Monster_nLevel[id], x, y, 0, true, true);
    }
    // Writes the state straight into the quest word, without going through the steps that normally
    // start a quest.
    static void runQuest(int quest) { QuestWord::State::set(Quest_nData[quest], QuestState::Running); }
    // Puts a bag in the first bag slot and the scroll in one of that bag's cells, where the
    // collection check can find it. The returned item index lets a test read the scroll's value
    // later.
    static int scroll(int id) {
        Bag_nItem[0] = item(ItemId::Satchel16, 16);
        const int held = item(id);
        Inven_nItem[0][1] = held;
        return held;
    }
};

TEST_F(DeathsTest, TheTargetFrameTakesOnlyTheOtherSide) {
    const int wolf = monster(10, 4, 4);
    ASSERT_NE(wolf, kNone);
    Target_CheckChanged(wolf);
    EXPECT_EQ(Target_nIndex, wolf);
    EXPECT_EQ(Target_nColor, 137) << "a level 9 wolf for a level 10 hero";
    EXPECT_GE(Target_nWidth, 60);
    EXPECT_LE(Target_nWidth, 85);
    Target_CheckChanged(0);
    EXPECT_EQ(Target_nIndex, kNone) << "the hero's own side is never a target";
    // The wolf is targeted again first. Otherwise the frame would already be empty and clearing it
    // with kNone would show nothing.
    Target_CheckChanged(wolf);
    Target_CheckChanged(kNone);
    EXPECT_EQ(Target_nIndex, kNone);
}

TEST_F(DeathsTest, CollectionFlagsSpanBothWordsAndCountPerScroll) {
    // These rows lie on both sides of the word boundary and of the scroll boundary. Rows 0 and 1
    // count for the first scroll, and 31, 32 and 47 for the second.
    for (const int row : {0, 1, 31, 32, 47}) NScroll_SetComplete(row);
    EXPECT_EQ(NScroll_GetComplete(32), 1);
    EXPECT_EQ(NScroll_GetComplete(2), 0);
    EXPECT_EQ(NScroll_nInfo[1], 1u | 1u << 15) << "row 32 is bit 0 of the second word, row 47 bit 15";
    EXPECT_EQ(NScroll_GetCCount(ItemId::CollectionScroll1), 2);
    EXPECT_EQ(NScroll_GetCCount(ItemId::CollectionScroll2), 3);
    // The first scroll covers rows 0 to 24 and the second rows 25 to 47, which is 23 entries. An
    // item that is no collection scroll has 0.
    EXPECT_EQ(Scroll_GetCount(ItemId::CollectionScroll2), 23);
    EXPECT_EQ(Scroll_GetCount(ItemId::HealthPotion), 0);
}

TEST_F(DeathsTest, AKillIsCollectedOnlyWithTheScrollAndTheLastEntryCompletesTheQuest) {
    runQuest(167);
    const int wolf = monster(10, 4, 4);
    NScroll_Check(wolf);
    EXPECT_EQ(NScroll_GetComplete(0), 0) << "no scroll in the bags";

    const int held = scroll(ItemId::CollectionScroll1);
    NScroll_Check(wolf);
    EXPECT_EQ(NScroll_GetComplete(0), 1);
    // The scroll's value is its progress in percent: one of 25 entries gives 4.
    EXPECT_EQ(Item_GetValue(held), 100 / 25);

    // Fills the first scroll except for row 1, so that the bat's kill is the one that completes
    // it.
    for (int row = 2; row < 25; ++row) NScroll_SetComplete(row);
    const int bat = monster(11, 6, 6);
    NScroll_Check(bat);
    EXPECT_EQ(NScroll_GetComplete(1), 1) << "the first row of that monster";
    EXPECT_EQ(NScroll_GetComplete(30), 0);
    EXPECT_EQ(Item_GetValue(held), 100);
    // The quest moves on because it was set running at the start of the test.
    EXPECT_EQ(QuestWord::State::get(Quest_nData[167]), QuestState::GoalReached);
}

TEST_F(DeathsTest, AControlledMonsterIsRemovedWithoutDropsExperienceOrRespawn) {
    // Two spawn points of the same monster give a controlled and an ordinary one to compare.
    // Gen_Init must run before Gen_Process, which brings the monsters to life.
    GenData_Add(SpawnKind::kMonster, 4, 4, kMonsterRespawnTicks, 10);
    GenData_Add(SpawnKind::kMonster, 9, 9, kMonsterRespawnTicks, 10);
    Gen_Init();
    Gen_Process();
    ASSERT_TRUE(GenTimerWord::Alive::get(Gen_nData[0]));
    ASSERT_TRUE(GenTimerWord::Alive::get(Gen_nData[1]));
    // The spawn word holds the pool row of the monster it produced, which links the timer to the
    // character.
    const int controlled = GenTimerWord::Spawned::get(Gen_nData[0]);
    const int plain = GenTimerWord::Spawned::get(Gen_nData[1]);
    ASSERT_EQ(charPool[controlled].kind, CharKind::Monster);
    charPool[controlled].states.set(CharState::Controlled);
    // Equal experience on both leaves the controlled state as the reason for any difference in
    // what the hero gains.
    charPool[controlled].experience = charPool[plain].experience = 7;
    // The tile is noted before the death is processed, because the record is freed by it and the
    // map cell must still be looked up afterwards.
    const int x = charPool[controlled].tileX, y = charPool[controlled].tileY;
    ProcessDeadMonster(controlled);
    EXPECT_TRUE(charPool[controlled].isFree());
    EXPECT_EQ(Map_GetObject(x, y), kNone);
    EXPECT_EQ(charPool[0].experience, 0);
    EXPECT_TRUE(GenTimerWord::Alive::get(Gen_nData[0])) << "its spawn point is not told";

    ProcessDeadMonster(plain);
    EXPECT_TRUE(charPool[plain].isFree());
    EXPECT_GT(charPool[0].experience, 0) << "an ordinary death shares its experience";
    EXPECT_FALSE(GenTimerWord::Alive::get(Gen_nData[1]));
    // The countdown starts from the full respawn time once an ordinary death is reported to the
    // spawn point.
    EXPECT_EQ(GenTimerWord::Countdown::get(Gen_nData[1]), kMonsterRespawnTicks);
}

TEST_F(DeathsTest, EveryKillSharesItsExperienceABreakableOneBurstingIntoItsDropEvents) {
    for (const int id : {10, 12}) {
        // Read anew in each round, since the first kill has already raised the hero's experience.
        const int before = charPool[0].experience;
        // The id also sets the tile: monster 10 stands at (6, 6) and the breakable 12 at (8, 8),
        // where its drop is counted below.
        const int killed = monster(id, id - 4, id - 4);
        ASSERT_NE(killed, kNone) << id;
        charPool[killed].experience = 7;
        ProcessDeadMonster(killed);
        EXPECT_TRUE(charPool[killed].isFree()) << id;
        EXPECT_GT(charPool[0].experience, before) << "monster " << id << " shares its experience";
    }
    EXPECT_EQ(ItemMap_GetCount(8, 8), 1) << "the breakable one left what its drop event gives";
}

TEST_F(DeathsTest, APortalOffersItsDestinationsOffThisMap) {
    NpcPool_Reset();
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, 5, 1, kNone, kNone);
    ASSERT_NE(g_nSelectedNPC, kNone);
    Map_nID = 1;  // portal row 1 leads here
    Portal_MakeText();
    ASSERT_EQ(Text_nOptCount, 2);
    // The last argument is the portal's table row, not the option's position: the second option
    // carries row 4, because row 1 was left out.
    EXPECT_EQ(TextOpt_GetValue(0), NPCDlg_Set(3, 0, 0));
    EXPECT_EQ(TextOpt_GetValue(1), NPCDlg_Set(3, 0, 4));

    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, 6, 1, kNone, kNone);
    Map_nID = 30;
    Portal_MakeText();
    EXPECT_EQ(Text_nOptCount, 0) << "every destination of NPC 6 lies on this map";
    NpcPool_Reset();
}

TEST_F(DeathsTest, ASkillResetRefundsLevelsAndKeepsHiddenSkillsAtOne) {
    CharRecord& h = charPool[0];
    // Action 40 is added with 20 and action 41 with 5. The reset returns 15 points for the first
    // and 4 for the second, which keeps one level.
    const int normal = Char_AddAction(0, 40, 20, 0);
    const int hidden = Char_AddAction(0, 41, 5, 0);
    ASSERT_NE(normal, kNone);
    ASSERT_NE(hidden, kNone);
    // The shortcut refers to the action's pool row, so it must be emptied when the reset removes
    // that action.
    Player_PutSCKey(0, 0, SCKeyKind::Action, normal);
    const int points = h.skillPoints;
    Char_InitSkill(0);
    EXPECT_EQ(h.skillPoints, points + 15 + 4);
    EXPECT_EQ(Char_SearchAction(0, 40), kNone);
    const int kept = Char_SearchAction(0, 41);
    ASSERT_NE(kept, kNone);
    EXPECT_EQ(actPool[kept].level, 1);
    EXPECT_EQ(playerData[0].shortcuts[0], SCKeyWord::kEmpty);
}

}  // namespace
