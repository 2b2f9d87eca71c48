/*
 * Drives the quest functions with small hand-made tables and then reads the results from quest
 * state, counters, bags, map items, message globals and laid-out text. A test loads its rows
 * first, because the calls after that look everything up by row number. Most tests then set the
 * quest's state directly, so that one step can be tried without playing through the ones before
 * it, and report game events through Quest_OnEvent. Tests that need items or money in the bags
 * call fitBags after loading.
 */
#include <string>

#include "game/data/tables/drops.h"
#include "game/data/tables/quests.h"
#include "game/item/map_items.h"
#include "game/story/quests.h"
#include "game/ui/message_box.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"
#include "story_fixture.h"

namespace {

using namespace story_test;

constexpr int kWolf = 40;
constexpr int kRelic = 400;
constexpr int kElder = 3;
constexpr int kKeeper = 4;

class QuestTest : public StoryTest {
protected:
    // The kill event carries a row of charPool and not a monster kind, so a row has to exist and
    // hold the id before the event is sent. Nothing in this helper releases the row again.
    static int deadMonster(int monster) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        charPool[row].monsterId = monster;
        return row;
    }
    // Each round reports a new row as its own event, so six kills are six separate steps of the
    // counter.
    static void kill(int monster, int times = 1) {
        for (int i = 0; i < times; ++i) Quest_OnEvent(QuestEvent::MonsterKilled, deadMonster(monster), 0);
    }
};

TEST_F(QuestTest, OfferedOnlyAtItsLevelAndAfterItsPredecessor) {
    // Quest 0 is the predecessor of quests 2 and 3, and quest 1 asks for one level more than the
    // hero has. The two links differ only in nCondition: with 0 it is enough that quest 0 has
    // begun, with 1 it must be finished.
    load({{QuestData, 0, "nType", QuestType::Talk},
          {QuestData, 1, "nType", QuestType::Talk},
          {QuestData, 1, "nLevelLimit", kHeroLevel + 1},
          {QuestData, 2, "nType", QuestType::Talk},
          {QuestData, 3, "nType", QuestType::Talk},
          {QuestLink, 0, "nQuest", 2},
          {QuestLink, 0, "nPreQuest", 0},
          {QuestLink, 0, "nCondition", 0},
          {QuestLink, 1, "nQuest", 3},
          {QuestLink, 1, "nPreQuest", 0},
          {QuestLink, 1, "nCondition", 1}});
    struct Case {
        int predecessorState;
        int level;
        int expected[5];  // quests 0-3, and 4 (never authored: scripted)
    };
    // In the Running row quest 0 is no longer offered, quest 2 opens and quest 3 still waits.
    // Reaching the goal changes nothing for quest 3; only the Finished row gives it a 1.
    const Case cases[] = {
        {QuestState::NotStarted, kHeroLevel, {1, 0, 0, 0, 0}},
        {QuestState::NotStarted, kHeroLevel + 1, {1, 1, 0, 0, 0}},
        {QuestState::Running, kHeroLevel, {0, 0, 1, 0, 0}},
        {QuestState::GoalReached, kHeroLevel, {0, 0, 1, 0, 0}},
        {QuestState::Finished, kHeroLevel, {0, 0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        // State and level are both written anew in each round, so no case depends on the one
        // before it.
        Quest_SetState(0, c.predecessorState);
        charPool[kHeroRow].levelWord.setMain(c.level);
        for (int q = 0; q < 5; ++q)
            EXPECT_EQ(Quest_CheckBegin(q), c.expected[q]) << "quest " << q << " with quest 0 in state "
                                                          << c.predecessorState << " at level " << c.level;
    }
}

TEST_F(QuestTest, AKillAdvancesOnlyTheFirstHuntInQuestOrder) {
    // A quest owns the goal rows from nCBegin up to but not including nCEnd: quest 0 has row 0 and
    // quest 1 has row 1. Both ask for two of the same wolf, so any kill could serve either of
    // them.
    load({{QuestData, 0, "nType", QuestType::Hunt},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestData, 1, "nType", QuestType::Hunt},
          {QuestData, 1, "nCBegin", 1},
          {QuestData, 1, "nCEnd", 2},
          {QuestC, 0, "nOption", kWolf},
          {QuestC, 0, "nValue", 2},
          {QuestC, 1, "nOption", kWolf},
          {QuestC, 1, "nValue", 2}});
    Quest_SetState(0, QuestState::Running);
    Quest_SetState(1, QuestState::Running);

    kill(kWolf);
    EXPECT_EQ(Quest_GetCounter(0, 0), 1);
    EXPECT_EQ(Quest_GetCounter(1, 0), 0);
    kill(kWolf);
    EXPECT_EQ(Quest_GetState(0), QuestState::GoalReached);
    EXPECT_EQ(Quest_GetCounter(1, 0), 0);
    // Quest 0 stands at 2 of 2 and takes no more, so this third kill is the first to get through
    // to quest 1.
    kill(kWolf);
    EXPECT_EQ(Quest_GetCounter(0, 0), 2) << "a reached goal that does not repeat stops counting";
    EXPECT_EQ(Quest_GetCounter(1, 0), 1);
    kill(kWolf + 1);
    EXPECT_EQ(Quest_GetCounter(1, 0), 1) << "another monster counts for nothing";
}

TEST_F(QuestTest, AKillDropsWhatARunningCollectionStillNeeds) {
    load({{QuestData, 0, "nType", QuestType::Collect},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kRelic},
          {QuestC, 0, "nValue", 1},
          {DropMon, 0, "nItemData", kRelic},
          {DropMon, 0, "nMonster", kWolf},
          {DropMon, 0, "nProb", 100}});
    // One row is reported three times. Between the reports only the quest's state and then the
    // monster's id and tile change, so a different result can only come from those.
    const int wolf = deadMonster(kWolf);
    charPool[wolf].tileX = 6;
    charPool[wolf].tileY = 7;
    Quest_OnEvent(QuestEvent::MonsterKilled, wolf, 0);
    EXPECT_FALSE(Map_GetItem(6, 7)) << "no quest runs yet";

    Quest_SetState(0, QuestState::Running);
    Quest_OnEvent(QuestEvent::MonsterKilled, wolf, 0);
    EXPECT_TRUE(Map_GetItem(6, 7));
    charPool[wolf].monsterId = kWolf + 1;
    // Tile (6, 7) already holds the relic of the kill before, so the monster has to move for an
    // empty tile to prove anything.
    charPool[wolf].tileX = 8;
    Quest_OnEvent(QuestEvent::MonsterKilled, wolf, 0);
    EXPECT_FALSE(Map_GetItem(8, 7)) << "another monster drops nothing for it";
}

TEST_F(QuestTest, ARepeatableHuntIsReportedOnceForEachFullSet) {
    load({{QuestData, 0, "nType", QuestType::Hunt},
          {QuestData, 0, "nTime", 1},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kWolf},
          {QuestC, 0, "nValue", 2}});
    Quest_SetState(0, QuestState::Running);
    // Six kills at two a set make three reports.
    kill(kWolf, 6);
    EXPECT_EQ(Quest_GetState(0), QuestState::GoalReached);
    EXPECT_EQ(Quest_GetCounter(0, 0), 6) << "it keeps counting past its goal";
    EXPECT_EQ(Quest_GetRepCount(0), 3);

    // Each report takes 2 off the counter, 6 to 4 to 2 to 0. The quest stays reportable while a
    // full set is left and goes back to NotStarted at 0.
    Quest_OnFinish(0);
    EXPECT_EQ(Quest_GetState(0), QuestState::GoalReached) << "two more sets are held";
    EXPECT_EQ(Quest_GetCounter(0, 0), 4) << "a report spends one set";
    Quest_OnFinish(0);
    Quest_OnFinish(0);
    EXPECT_EQ(Quest_GetState(0), QuestState::NotStarted) << "the last set returns it to the NPC";
    EXPECT_EQ(Quest_GetCounter(0, 0), 0);

    // The reports above ended the quest, so it has to run again before kills count.
    Quest_SetState(0, QuestState::Running);
    // Three kills from 254 would make 257; the counter has to stop at 255.
    Quest_SetCounter(0, 0, 254);
    kill(kWolf, 3);
    EXPECT_EQ(Quest_GetCounter(0, 0), 255) << "the counter stops at its top instead of wrapping";
}

TEST_F(QuestTest, LosingACollectedItemTakesTheReportBack) {
    load({{QuestData, 0, "nType", QuestType::Collect},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kRelic},
          {QuestC, 0, "nValue", 2}});
    fitBags();
    // The two relics lie in separate slots, so the goal of 2 is met only by counting across the
    // bag.
    Inven_nItem[kMaterialBag][0] = makeItem(kRelic);
    Inven_nItem[kMaterialBag][1] = makeItem(kRelic);
    Quest_SetState(0, QuestState::Running);
    EXPECT_EQ(Quest_CheckEnd(0), 1);
    Quest_OnComplete(0);
    ASSERT_EQ(Quest_GetState(0), QuestState::GoalReached);

    // The slot is emptied before the loss is reported, so the bags already hold one relic of the
    // two when the event arrives.
    Inven_nItem[kMaterialBag][1] = kNone;
    EXPECT_EQ(Quest_OnEvent(QuestEvent::ItemsLost, kRelic, 1), 0) << "a loss never stops the scan";
    EXPECT_EQ(Quest_GetState(0), QuestState::Running);
}

TEST_F(QuestTest, ADeliveryCountsOnlyWithinThreeTilesOfTheEndNpc) {
    load({{QuestData, 0, "nType", QuestType::Deliver},
          {QuestData, 0, "nEndNPC", kKeeper},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kRelic},
          {QuestC, 0, "nValue", 1}});
    Quest_SetState(0, QuestState::Running);
    ASSERT_NE(NPCMan_Create(NpcObject::Npc, kKeeper, 1, 5, 5), kNone);
    const int relic = makeItem(kRelic);
    // The keeper stands at (5, 5), so x = 9 is four tiles away and x = 8, further down, is three.
    charPool[kHeroRow].tileX = 9;
    charPool[kHeroRow].tileY = 5;

    // The item is passed as its pool index, not its kind. With 0 as the last argument the event
    // only asks and distance plays no part; with 1 it delivers, and the range is checked.
    EXPECT_EQ(Quest_OnEvent(QuestEvent::DeliveryUsed, relic, 0), 1) << "asking only whether it is wanted";
    EXPECT_EQ(Quest_OnEvent(QuestEvent::DeliveryUsed, relic, 1), 0) << "four tiles away";
    EXPECT_EQ(Quest_GetCounter(0, 0), 0);
    EXPECT_EQ(Quest_OnEvent(QuestEvent::DeliveryUsed, makeItem(kRelic + 1), 0), 0)
        << "an item no quest wants";

    charPool[kHeroRow].tileX = 8;
    EXPECT_EQ(Quest_OnEvent(QuestEvent::DeliveryUsed, relic, 1), 1);
    EXPECT_EQ(Quest_GetCounter(0, 0), 1);
    EXPECT_EQ(Quest_GetState(0), QuestState::GoalReached);
    EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kKeeper)), NpcState::QuestReportable);
}

TEST_F(QuestTest, AFinishedQuestIsNeverReportableAgain) {
    load({{QuestData, 0, "nType", QuestType::Dialogue},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", 2}});
    Quest_SetState(0, QuestState::Finished);
    // Two ways to completion are tried, the direct call and the dialogue event. Neither may pull
    // the state back out of Finished.
    Quest_OnComplete(0);
    DlgProc_SetState(2, 1);
    Quest_OnEvent(QuestEvent::DialogueDone, 2, 0);
    EXPECT_EQ(Quest_GetState(0), QuestState::Finished);
}

TEST_F(QuestTest, RewardsArePaidAndListedBeforePlayGoesOn) {
    // Both reward rows belong to quest 0 and nClass holds one bit per class. If the class were
    // ignored, the purse would show 1050 instead of 50.
    load({{QuestData, 0, "nType", QuestType::Talk},
          {QuestData, 0, "nBeginNPC", kElder},
          {QuestData, 0, "nEndNPC", kKeeper},
          {QuestF, 0, "nQuestData", 0},
          {QuestF, 0, "nClass", 1},  // class 0 only, the hero's
          {QuestF, 0, "nOption", kMoneyItem},
          {QuestF, 0, "nValue", 50},
          {QuestF, 1, "nQuestData", 0},
          {QuestF, 1, "nClass", 2},  // another class's
          {QuestF, 1, "nOption", kMoneyItem},
          {QuestF, 1, "nValue", 1000}},
         {{"ConstString_strText", 95, "%d gold"}});
    fitBags();
    Quest_OnBegin(0);
    EXPECT_EQ(Quest_GetState(0), QuestState::GoalReached) << "a talk quest is reportable at once";

    Quest_OnFinish(0);
    EXPECT_EQ(Quest_GetState(0), QuestState::Finished);
    EXPECT_EQ(Inven_GetMoney(), 50);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::QuestRewards));
    EXPECT_EQ(Msg_nCursor, 0) << "the message's closing action finds the quest here";
    EXPECT_EQ(MediaText(Text_strData), "50 gold") << "the lines the message shows";
    EXPECT_EQ(nGameState, GAMESTATE_FROZEN);
}

TEST_F(QuestTest, CarriedItemsNeedRoomInTheQuestBag) {
    load({{QuestData, 0, "nType", QuestType::Carry},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kRelic},
          {QuestC, 0, "nValue", 1}});
    fitBags();
    // Every slot is filled with a different item, so the relic finds neither a free slot nor a
    // stack of its own kind.
    for (int slot = 0; slot < kBagSlots; ++slot) Inven_nItem[kMaterialBag][slot] = makeItem(kRelic + 1);
    Quest_OnBegin(0);
    EXPECT_EQ(Quest_GetState(0), QuestState::NotStarted);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BagsFull));
}

TEST_F(QuestTest, TheDescriptionListsTheGoalsBeforeTheStory) {
    load({{QuestData, 0, "nType", QuestType::Hunt},
          {QuestData, 0, "nCBegin", 0},
          {QuestData, 0, "nCEnd", 1},
          {QuestC, 0, "nOption", kWolf},
          {QuestC, 0, "nValue", 3}},
         {{"ConstString_strText", 100, "Defeat %s"},
          {"ConstString_strText", 102, " %d/%d"},
          {"Monster_strName", kWolf, "Wolf"},
          {"QuestData_strBeginDesc", 0, "Wolves took the sheep."},
          {"QuestData_strEndDesc", 0, "The flock is safe."}});
    // The counter is 5 against a goal of 3, so the page has to show 3/3 and not 5/3.
    Quest_SetCounter(0, 0, 5);
    Quest_SetDesc(0, QuestDesc::Offer, 1);
    // Copied, because the next Quest_SetDesc writes a new page to Text_strData.
    const std::string page(MediaText(Text_strData));
    EXPECT_NE(page.find("Defeat Wolf 3/3"), std::string::npos)
        << page << ": a count past the goal shows the goal";
    EXPECT_TRUE(page.ends_with("Wolves took the sheep.")) << page;

    Quest_SetDesc(0, QuestDesc::Offer, 0);
    EXPECT_EQ(std::string(MediaText(Text_strData)).find("Defeat"), std::string::npos)
        << "no goals on the offer";

    // Laying the page out again and again gives back every block it formats in.
    const MediaHandle before = WV_mediaAlloc(8);
    // The probe is freed at once; its handle only records where the next block would go. A block
    // left behind by the layouts would move the second probe.
    WV_mediaFree(before);
    for (int i = 0; i < 10; ++i) Quest_SetDesc(0, QuestDesc::Offer, 1);
    // The page is the goal-free offer again, as it was at the first probe, so its own size cannot
    // shift the handle.
    Quest_SetDesc(0, QuestDesc::Offer, 0);
    const MediaHandle after = WV_mediaAlloc(8);
    WV_mediaFree(after);
    EXPECT_EQ(after, before);
    Quest_SetDesc(0, QuestDesc::Report, 0);
    EXPECT_EQ(MediaText(Text_strData), "The flock is safe.");
}

}  // namespace
