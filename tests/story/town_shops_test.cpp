#include <set>

#include "character/combat_fixture.h"
#include "game/data/ids/services.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_rules.h"
#include "game/save/prefs.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/npc_services.h"
#include "game/story/shop_bands.h"
#include "game/story/shops.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_router.h"
#include "game/ui/description_box.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "item/shipped_tables.h"
#include "runtime/key_layout.h"

namespace {

constexpr int kPeddler = 9;
constexpr int kMinersCamp = 197;

/// The shipped tables in the game's own shops: what each town's smith and the peddler's stall
/// put on the shelves.
class TownShopsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_TRUE(item_test::loadShippedTables());
        CharMan_Init();
        tSaveVariable[Pref::GameMode] = 7;
    }

    /// The kinds on the shelf of one tab, on a first visit (no stock kept from an earlier one).
    static std::set<int> shelf(int map, int itemClass) {
        ItemMan_Init();
        Map_nID = map;
        Deal_MakeArray(itemClass);
        std::set<int> kinds;
        for (int i = 0; i < Array_nCount; ++i) kinds.insert(Item_GetItemData(Array_nList[i]));
        Deal_FreeGoods();
        return kinds;
    }
};

// Each smith sells, on every tab, each plain piece of its band and nothing outside it: the bands
// that pack checks the tables against are the game's.
TEST_F(TownShopsTest, EveryTabHoldsThePlainPiecesOfItsBand) {
    constexpr int kSpecial = 0x04 | 0x10 | 0x20;
    for (const ShopBand& band : kShopBands) {
        for (int c = 0; c < ItemClass.rows; ++c) {
            if (!(ItemClass_nType[c] & 0x30) || c == 6 || c == 18) continue;
            SCOPED_TRACE(testing::Message() << "map " << band.map << ", class " << c);
            const std::set<int> kinds = shelf(band.map, c);
            for (const int id : kinds) {
                EXPECT_GE(ItemData_nLevelLimit[id], band.low) << "item " << id;
                EXPECT_LE(ItemData_nLevelLimit[id], band.high) << "item " << id;
            }
            for (int id = 0; id < ItemData.rows; ++id) {
                const int level = ItemData_nLevelLimit[id];
                if (ItemData_nClass[id] != c || (ItemData_nType[id] & kSpecial) || level < band.low ||
                    level > band.high)
                    continue;
                EXPECT_TRUE(kinds.contains(id)) << "item " << id << " of level " << level;
            }
        }
    }
}

// A smith's tab holds more goods than the four rows on screen: a finger drags the rows, and a tap
// chooses the good drawn under it.
TEST_F(TownShopsTest, ATabLongerThanTheScreenScrollsByTouchAndATapTakesTheGoodUnderIt) {
    constexpr int kSmithsTown = 189, kSwords = 0, kSatchel = 318, kColumnX = 80, kTopRowY = 100,
                  kFourthRowY = 240;
    ScrollObject_Initialize();
    ItemMan_Init();
    Inven_Init();
    Bag_nItem[0] = ItemMan_Produce(kSatchel, 0, 0);
    Item_SetValue(Bag_nItem[0], 12);
    Map_nID = kSmithsTown;
    Deal_MakeArray(kSwords);
    ASSERT_EQ(Array_nCount, 13) << "a fifth row with one good";
    ASSERT_TRUE(Deal_GoodsScroll());
    nState = ShellState::Game;
    nGameState = GAMESTATE_NPC_FUNC;
    NPC_nFuncType = NpcFunc::ShopWeapons;
    Text_bPageCompleted = 1;
    Desc_bOn = 0;
    Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 0);
    const auto chosen = [] {
        return CursorWord::source(Cursor_nInfo) == CursorSource::List ? CursorWord::slot(Cursor_nInfo)
                                                                      : kNone;
    };

    // A drag of a row and a bit upwards shows rows 1-4 and chooses nothing.
    EVENT_POINT_PRESS(kColumnX, kFourthRowY);
    EVENT_POINT_MOVE(kColumnX, kFourthRowY - 30);
    EVENT_POINT_MOVE(kColumnX, kFourthRowY - kGoodsRowPitch - 10);
    EVENT_POINT_RELEASE(kColumnX, kFourthRowY - kGoodsRowPitch - 10);
    for (int frame = 0; frame < 20; ++frame) Deal_FollowGoodsScroll();
    EXPECT_EQ(Array_nBeginY, 1);
    EXPECT_EQ(chosen(), kNone);

    // The thirteenth good now lies in the fourth row's first cell.
    EVENT_POINT_PRESS(kColumnX, kFourthRowY);
    EVENT_POINT_RELEASE(kColumnX, kFourthRowY);
    EXPECT_EQ(chosen(), 12);
    EXPECT_EQ(Cursor_GItem(Cursor_nInfo), Array_nList[12]);

    // Keys that walk the cursor back to the top take the view with them, and the scroll keeps it.
    Desc_bOn = 0;
    KeySet_Create(0);
    for (int step = 0; step < 4; ++step) Deal_PressKey(KeySet_nData[kKeyRoleUp]);
    Deal_FollowGoodsScroll();
    EXPECT_EQ(chosen(), 0);
    EXPECT_EQ(Array_nBeginY, 0);
    EVENT_POINT_PRESS(kColumnX, kTopRowY);
    EVENT_POINT_RELEASE(kColumnX, kTopRowY);
    EXPECT_EQ(chosen(), 0);

    Deal_FreeGoods();
    EXPECT_FALSE(Deal_GoodsScroll());
    nGameState = GAMESTATE_FIELD;
}

// The peddler's talk offers the stall, and the stall lays out drinks and a few pieces of gear made
// for the main hero's level: none far below him, none he cannot wear yet.
TEST_F(TownShopsTest, TheStallSellsDrinksAndGearMadeAtTheHerosLevel) {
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
