#include <functional>

#include "game/data/ids/quests.h"
#include "game/data/tables/items.h"
#include "game/data/tables/quests.h"
#include "game/story/quests.h"
#include "story_fixture.h"

// Every quest type from its beginning to its reward: what it asks is not yet done, then done, and the
// report pays.

namespace {

using namespace story_test;

constexpr int kQuest = QuestId::Recruit;  // the one quest a recruitment can complete
constexpr int kRelic = 400;
constexpr int kWolf = 40;
constexpr int kKeeper = 4;
constexpr int kProcedure = 2;
constexpr int kReward = 50;

struct Case {
    int type;
    /// The goal row's item, monster or procedure, and how many.
    int option, value;
    /// Runs after the quest has begun, when the goal is not met; takes away what the beginning
    /// already gave, where it did.
    std::function<void()> undo;
    /// Does what the goal asks, as the game would report it.
    std::function<void()> reach;
    bool reportable = true;
    int paid = kReward;
};

class QuestTypes : public StoryTest {
protected:
    /// Relics in the first slots of the quest bag, one piece each.
    static void hold(int pieces) {
        for (int slot = 0; slot < pieces; ++slot) Inven_nItem[kMaterialBag][slot] = makeItem(kRelic);
    }
};

TEST_F(QuestTypes, EachTypeIsBegunReachedReportedAndPaid) {
    const Case cases[] = {
        {QuestType::Collect, kRelic, 2, [] {},
         [] {
             hold(2);
             Quest_OnEvent(QuestEvent::ItemsGained, kRelic, 2);
         }},
        {QuestType::Carry, kRelic, 2, [] { Inven_RemoveItem(kRelic, -1); }, [] { hold(2); }},
        {QuestType::Talk, kKeeper, 0, nullptr, [] {}},
        {QuestType::Hunt, kWolf, 2, [] {},
         [] {
             for (int i = 0; i < 2; ++i) {
                 const int row = CharMan_Create(CharKind::Monster, kNone);
                 charPool[row].monsterId = kWolf;
                 Quest_OnEvent(QuestEvent::MonsterKilled, row, 0);
             }
         }},
        {QuestType::Party, 0, 0, [] {},
         [] {
             charPool[1].kind = CharKind::Player;
             nPlayerList[1] = 1;
         }},
        {QuestType::Deliver, kRelic, 1, [] {},
         [] {
             NPCMan_Create(NpcObject::Npc, kKeeper, 1, 5, 5);
             charPool[kHeroRow].tileX = 6;
             charPool[kHeroRow].tileY = 5;
             Quest_OnEvent(QuestEvent::DeliveryUsed, Inven_FindItem(kRelic), 1);
         }},
        {QuestType::Dialogue, kProcedure, 1, [] {},
         [] {
             DlgProc_SetState(kProcedure, 1);
             Quest_OnEvent(QuestEvent::DialogueDone, kProcedure, 0);
         }},
        {QuestType::Scripted, 0, 0, [] {}, [] {}, false, 0},
        {QuestType::ItemValue, kRelic, 1, [] {}, [] { Item_SetValue(Inven_FindItem(kRelic), 101); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quest type " << c.type);
        load({{QuestData, kQuest, "nType", c.type},
              {QuestData, kQuest, "nEndNPC", kKeeper},
              {QuestData, kQuest, "nCBegin", 0},
              {QuestData, kQuest, "nCEnd", c.value > 0 ? 1 : 0},
              {QuestC, 0, "nOption", c.option},
              {QuestC, 0, "nValue", c.value},
              {ItemData, kRelic, "nClass", 17},
              {QuestF, 0, "nQuestData", kQuest},
              {QuestF, 0, "nClass", 1},
              {QuestF, 0, "nOption", kMoneyItem},
              {QuestF, 0, "nValue", kReward}});
        fitBags();
        Quest_OnBegin(kQuest);
        ASSERT_NE(Quest_GetState(kQuest), QuestState::NotStarted);
        if (c.undo) {
            c.undo();
            EXPECT_EQ(Quest_CheckEnd(kQuest), 0) << "reportable before its goal is met";
            if (c.type != QuestType::Carry) {
                EXPECT_EQ(Quest_GetState(kQuest), QuestState::Running);
            }
        }
        c.reach();
        EXPECT_EQ(Quest_CheckEnd(kQuest), c.reportable ? 1 : 0);
        Quest_OnFinish(kQuest);
        EXPECT_EQ(Quest_GetState(kQuest), QuestState::Finished);
        EXPECT_EQ(Inven_GetMoney(), c.paid);
        EXPECT_EQ(Inven_GetItemCount(kRelic), 0) << "what the quest asked for is handed in";
    }
}

}  // namespace
