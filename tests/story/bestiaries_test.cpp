#include "game/character/character_creation.h"
#include "game/character/movement.h"
#include "game/data/ids/items.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/item/map_items.h"
#include "game/world/deaths.h"
#include "item/shipped_tables.h"
#include "story_fixture.h"

// The two bestiaries as they ship: Ottilie Fernsby's quests hand out the scroll, each listed beast
// that falls fills its page, the last page makes the quest reportable and the report pays.

namespace {

using namespace story_test;

constexpr int kNearLands = 167, kFarLands = 168;

class BestiariesTest : public StoryTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(item_test::loadShippedTables());
        StoryTest::SetUp();
        fitBags();
    }

    /// A monster of that kind falls beside the hero.
    static void fell(int monster) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        ASSERT_NE(row, kNone);
        charPool[row].monsterId = monster;
        charPool[row].levelWord.setMain(Monster_nLevel[monster]);
        charPool[row].side = Side::kMonsters;
        Char_SetLocation(row, 8, 8);
        ProcessDeadMonster(row);
        nGameState = GAMESTATE_FIELD;
        ItemMap_Clear();  // what it left on the ground, which fifty kills would pile past the pool
    }

    /// The reward rows of a quest that a knight is given, by item kind and count.
    static std::map<int, int> knightsRewards(int quest) {
        std::map<int, int> out;
        for (int row = 0; row < QuestF.rows; ++row)
            if (QuestF_nQuestData[row] == quest && (QuestF_nClass[row] & 1) &&
                QuestF_nOption[row] != kMoneyItem)
                out[QuestF_nOption[row]] += QuestF_nValue[row];
        return out;
    }
};

TEST_F(BestiariesTest, EachScrollFillsAsItsBeastsFallAndPaysWhenFull) {
    struct Scroll {
        int quest, item, first, entries;
    };
    for (const Scroll& scroll : {Scroll{kNearLands, ItemId::CollectionScroll1, 0, 25},
                                 Scroll{kFarLands, ItemId::CollectionScroll2, 25, 23}}) {
        SCOPED_TRACE(testing::Message() << "quest " << scroll.quest);
        charPool[kHeroRow].levelWord.setMain(QuestData_nLevelLimit[scroll.quest]);
        ASSERT_EQ(Quest_CheckBegin(scroll.quest), 1);
        Quest_OnBegin(scroll.quest);
        const int held = Inven_FindItem(scroll.item);
        ASSERT_NE(held, kNone) << "the quest lends its scroll";
        EXPECT_EQ(Quest_GetState(scroll.quest), QuestState::Running);

        // A beast of the other scroll fills nothing of this one.
        const int other = scroll.first == 0 ? 25 : 0;
        fell(NScroll_nMonster[other]);
        EXPECT_EQ(NScroll_GetComplete(other), scroll.first == 0 ? 0 : 1)
            << "the first scroll was filled already";
        EXPECT_EQ(NScroll_GetCCount(scroll.item), 0);

        for (int row = scroll.first; row < scroll.first + scroll.entries; ++row) {
            EXPECT_EQ(Quest_GetState(scroll.quest), QuestState::Running) << "before row " << row;
            fell(NScroll_nMonster[row]);
            fell(NScroll_nMonster[row]);  // a second of the same kind fills nothing more
            EXPECT_EQ(NScroll_GetComplete(row), 1) << row;
            EXPECT_EQ(NScroll_GetCCount(scroll.item), row - scroll.first + 1);
            EXPECT_EQ(Item_GetValue(held), (row - scroll.first + 1) * 100 / scroll.entries);
        }
        EXPECT_EQ(Quest_GetState(scroll.quest), QuestState::GoalReached);

        const int money = Inven_GetMoney();
        Quest_OnFinish(scroll.quest);
        EXPECT_EQ(Quest_GetState(scroll.quest), QuestState::Finished);
        EXPECT_GT(Inven_GetMoney(), money);
        EXPECT_EQ(Inven_GetItemCount(scroll.item), 0) << "the scroll goes back to Ottilie";
        const std::map<int, int> rewards = knightsRewards(scroll.quest);
        EXPECT_GE(rewards.size(), 2u) << "gear beside the gold";
        for (const auto& [item, count] : rewards)
            EXPECT_EQ(Inven_GetItemCount(item), count) << "item " << item;
        for (const auto& [item, count] : rewards) Inven_RemoveItem(item, -1);  // room for the next
    }
}

TEST_F(BestiariesTest, TheSecondVolumeWaitsForTheFirst) {
    charPool[kHeroRow].levelWord.setMain(QuestData_nLevelLimit[kFarLands]);
    EXPECT_EQ(Quest_CheckBegin(kFarLands), 0);
    Quest_SetState(kNearLands, QuestState::Finished);
    EXPECT_EQ(Quest_CheckBegin(kFarLands), 1);
    charPool[kHeroRow].levelWord.setMain(QuestData_nLevelLimit[kFarLands] - 1);
    EXPECT_EQ(Quest_CheckBegin(kFarLands), 0) << "nor before its level";
}

}  // namespace
