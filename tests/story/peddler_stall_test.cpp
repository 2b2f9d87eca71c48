#include <filesystem>

#include "character/combat_fixture.h"
#include "game/data/ids/services.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/item/item_creation.h"
#include "game/item/item_rules.h"
#include "game/save/prefs.h"
#include "game/story/shops.h"
#include "game/ui/list_widget.h"
#include "game/world/game_state.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/fixture.h"

namespace {

constexpr int kPeddler = 9;
constexpr int kMinersCamp = 197;

/// The wandering peddler's stall with the shipped tables, for a main hero of a given level.
class PeddlerStallTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        pack::Problems problems;
        const pack::Content content = pack::readContent(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
        ASSERT_TRUE(problems.empty());
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        CharMan_Init();
        tSaveVariable[Pref::GameMode] = 7;
    }
};

// The peddler's talk offers the stall, and the stall lays out drinks and a few pieces of gear made
// for the main hero's level: none far below him, none he cannot wear yet.
TEST_F(PeddlerStallTest, TheStallSellsDrinksAndGearMadeAtTheHerosLevel) {
    int services = 0;
    for (int row = 0; row < NPCSpec.rows; ++row) {
        if (NPCSpec_nNPCData[row] != kPeddler) continue;
        ++services;
        EXPECT_EQ(NPCSpec_nType[row], NpcFunc::Stall);
    }
    EXPECT_EQ(services, 1);

    for (const int level : {20, 45, 70}) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            ItemMan_Init();
            CharMan_Init();
            RandSeed(seed);
            Save_nMainPlayer = hero(0, level);
            Map_nID = kMinersCamp;
            Deal_MakeArrayInit(NpcFunc::Stall);
            EXPECT_EQ(Deal_nTab, DealTab::kStall);
            int drinks = 0, gear = 0;
            for (int i = 0; i < Array_nCount; ++i) {
                const int item = Array_nList[i];
                ASSERT_TRUE(Item_IsIndex(item));
                EXPECT_GT(Item_GetPrice(item), 0) << "good " << i;
                const int kind = Item_GetItemData(item);
                if (!Item_Check_Equip(item)) {
                    ++drinks;
                    continue;
                }
                ++gear;
                const int limit = ItemData_nLevelLimit[kind];
                if (limit == 0) continue;  // pieces anyone may wear
                EXPECT_LE(limit, level + 2) << "item " << kind;
                EXPECT_GE(limit, level - 15) << "item " << kind;
            }
            EXPECT_GT(drinks, 0);
            EXPECT_GE(gear, 2);
            Deal_FreeGoods();
        }
    }
}

}  // namespace
