/*
 * Exercises the shop and crafting screens against a small item table: which goods are listed, what
 * buying and selling do to purse, bags and item pool, and when a craft is decided, saved and
 * reported. Goods and crafting grid share Array_nList, and the cursor word tells whether an entry
 * there or a bag slot is meant. Most tests build a list, point the cursor, set a count and then
 * confirm the question or press a key. Pieces marked as fixed are kept stock and outlive
 * Deal_FreeGoods, while other goods are freed with the list. The last two tests also touch the
 * disk and the network state and have to put both back.
 */
#include "game/story/shops.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/data/ids/texts.h"
#include "game/data/tables/items.h"
#include "game/item/crafting.h"
#include "game/item/held_item.h"
#include "game/online/backup_client.h"
#include "game/online/backup_screens.h"
#include "game/online/connection.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/ui/divide_box.h"
#include "game/ui/list_widget.h"
#include "game/ui/recipes.h"
#include "host/files.h"
#include "platform/sockets.h"
#include "runtime/key_layout.h"
#include "story/story_fixture.h"
#include "support/loopback_peer.h"

namespace story_test {
namespace {

// Item classes: two rings of armour tabs and weapon tabs, a class alone in its group, the
// consumables, the consumables the stall never sells, and tokens.
constexpr int kArmourA = 9, kArmourB = 10, kArmourHidden = 6;
constexpr int kWeaponA = 1, kWeaponB = 2, kWeaponHidden = 18;
constexpr int kLoneClass = 3;
constexpr int kDrinks = 12, kScrolls = 23, kTokens = 26, kKeepsakes = 4;
// Tabs form a ring when their classes share one of these nType values. Each value also contains
// the kSellable bit; the token and keepsake classes are given no nType at all.
constexpr int kArmourGroup = 0x2A, kWeaponGroup = 0x1A, kLoneGroup = 0x3A;
constexpr int kSellable = 0x02;

// Kinds: two armour pieces inside and outside the first town's level band, one that no shop
// sells, a stacking drink, a stacking scroll, a token and a keepsake that cannot be sold.
constexpr int kLowArmour = 10, kHighArmour = 11, kUnsold = 12;
constexpr int kDrink = 293, kScroll = 294, kToken = 40, kKeepsake = 13;
// Bits of an item's nType, combined with OR. The kUnsold row leaves out kSold although its class
// and level would fit the shop.
constexpr int kSold = 0x40, kStacks = 0x01;
// A sale pays price * 2 / 11 in whole numbers: 18 for the armour and 1 for a drink.
constexpr int kArmourPrice = 100, kDrinkPrice = 10;
constexpr int kBandedTown = 174, kUnbandedTown = 1;

// Cursor source for an entry of Array_nList; source 0 is the bags.
constexpr int kGoods = 2;

class ShopsTest : public StoryTest {
protected:
    // The tables come first, since the bags and goods made later are items that refer to them. The
    // message and count boxes are globals and are closed here so that nothing from an earlier test
    // answers for this one.
    void SetUp() override {
        load({
            {ItemClass, kArmourA, "nType", kArmourGroup},
            {ItemClass, kArmourB, "nType", kArmourGroup},
            {ItemClass, kArmourHidden, "nType", kArmourGroup},
            {ItemClass, kWeaponA, "nType", kWeaponGroup},
            {ItemClass, kWeaponB, "nType", kWeaponGroup},
            {ItemClass, kWeaponHidden, "nType", kWeaponGroup},
            {ItemClass, kLoneClass, "nType", kLoneGroup},
            {ItemClass, kDrinks, "nType", kSellable},
            {ItemClass, kDrinks, "nCategory", 12},
            {ItemClass, kScrolls, "nType", kSellable},
            {ItemClass, kScrolls, "nCategory", 12},
            {ItemData, kLowArmour, "nClass", kArmourA},
            {ItemData, kLowArmour, "nType", kSold},
            {ItemData, kLowArmour, "nLevelLimit", 5},
            {ItemData, kLowArmour, "nPriceIndex", kArmourPrice},
            {ItemData, kHighArmour, "nClass", kArmourA},
            {ItemData, kHighArmour, "nType", kSold},
            {ItemData, kHighArmour, "nLevelLimit", 45},
            {ItemData, kHighArmour, "nPriceIndex", kArmourPrice},
            {ItemData, kUnsold, "nClass", kArmourA},
            {ItemData, kUnsold, "nLevelLimit", 5},
            {ItemData, kDrink, "nClass", kDrinks},
            {ItemData, kDrink, "nType", kSold | kStacks},
            {ItemData, kDrink, "nLevelLimit", 1},
            {ItemData, kDrink, "nPriceIndex", kDrinkPrice},
            {ItemData, kScroll, "nClass", kScrolls},
            {ItemData, kScroll, "nType", kSold | kStacks},
            {ItemData, kScroll, "nLevelLimit", 1},
            {ItemData, kToken, "nClass", kTokens},
            {ItemData, kKeepsake, "nClass", kKeepsakes},
            // One recipe: a low armour piece makes a drink.
            {MixInfo, 0, "nMaterial1", kLowArmour},
            {MixInfo, 0, "nCount1", 1},
            {MixInfo, 0, "nResult", kDrink},
            {MixInfo, 0, "nResultCnt", 1},
            {MixInfo, 0, "nLevel", 1},
        });
        Shops_Reset();
        KeySet_Create(0);
        // Fills the start of the item pool: the bags and the purse take three items, which the
        // counts in later tests build on. The purse lies in slot 0 of bag 0, so the first purchase
        // lands in slot 1.
        fitBags(1000);
        nGameState = GAMESTATE_NPC_FUNC;
        Map_nID = kBandedTown;
        Msg_InitBox();
        Divide_bOn = 0;
    }

    // Only the first Array_nCount entries belong to the list; what lies behind them is left over.
    // An entry inside it can be kNone once kept stock has been bought.
    static std::vector<int> goods() {
        return std::vector<int>(Array_nList.begin(), Array_nList.begin() + Array_nCount);
    }
    // Reads the kinds from the pool, so it has to run before Deal_FreeGoods releases the goods.
    static std::vector<int> kindsOf(const std::vector<int>& items) {
        std::vector<int> kinds;
        for (int item : items) kinds.push_back(item == kNone ? kNone : Item_GetItemData(item));
        return kinds;
    }
    /// Points the cursor at a list entry (the goods) or a bag slot.
    static void point(int source, int slot, int bag = 0) {
        Cursor_nInfo = CursorWord::make(CursorMode::Point, source, bag, slot);
    }
    static int ok() { return KeySet_nData[kKeyRoleOk]; }
    static int money() { return Inven_GetMoney(); }
    /// Answers yes to the purchase or sale question, as the player confirms it.
    static void confirm(Text question) {
        // The question is put up directly, without the shop's own key handling. The purchase or
        // sale then works on whatever Cursor_nInfo and Cursor_nCount hold, so a test has to set
        // both first.
        Msg_SetText(question, MsgFormat::YesNo);
        // Entry 0 is the yes answer.
        Msg_nCursor = 0;
        MsgBox_PressKey(ok());
    }
    static void buy() { confirm(Text::BuyQuestion); }
    static void sell() { confirm(Text::SellQuestion); }
    /// A kept-stock piece left in the pool by an earlier visit.
    static int keptPiece(int kind) {
        const int item = makeItem(kind);
        // The fix mark is what keeps the piece when the goods are freed and what lists it again on
        // the next visit.
        Item_SetFix(item, 1);
        return item;
    }
    static void fillPool() {
        // Runs until the pool hands out nothing more, so the next allocation by the code under
        // test fails.
        while (ItemMan_Allocate() != kNone) {
            const int item = ItemMan_Allocate();
            Item_SetItemData(item, kUnsold);
        }
    }
};

TEST_F(ShopsTest, OpeningChoosesTheTabOfTheShop) {
    const struct {
        int type, keptTab, tab;
    } cases[] = {
        {0, kArmourB, kArmourB},
        {0, kWeaponA, 9},
        {0, DealTab::kStall, 9},
        {1, kWeaponB, kWeaponB},
        {1, kArmourA, 1},
        {1, DealTab::kStall, 1},
        {1, 24, 1},
        {2, kArmourA, DealTab::kConsumables},
        {20, kArmourA, DealTab::kStall},
    };
    // A shop of type 0 or 1 keeps the last tab if it belongs to its own ring and otherwise falls
    // back to class 9 or class 1. Types 2 and 20 have one fixed tab and ignore the kept one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", kept tab " << c.keptTab);
        Deal_nTab = c.keptTab;
        Deal_MakeArrayInit(c.type);
        EXPECT_EQ(Deal_nTab, c.tab);
        // Each round builds a list in the same pool, so it is released before the next.
        Deal_FreeGoods();
    }
}

TEST_F(ShopsTest, TabsStayInTheirRingAndSkipTheHiddenClasses) {
    // The next tab is the nearest class upwards with the same group value. From 10 the search
    // passes the top, starts again from the bottom and meets the hidden class 6 before it reaches
    // 9.
    EXPECT_EQ(GetNextItemClass(kArmourA), kArmourB);
    EXPECT_EQ(GetNextItemClass(kArmourB), kArmourA) << "wraps past 26 and skips class 6";
    EXPECT_EQ(GetPrevItemClass(kArmourA), kArmourB);
    EXPECT_EQ(GetNextItemClass(kWeaponB), kWeaponA) << "skips class 18";
    EXPECT_EQ(GetPrevItemClass(kWeaponA), kWeaponB);
    // With no other class in the group the search has to come back to its start and stop there.
    EXPECT_EQ(GetNextItemClass(kLoneClass), kLoneClass);
    EXPECT_EQ(GetPrevItemClass(kLoneClass), kLoneClass);
}

TEST_F(ShopsTest, ClassShopSellsOnlyTheLevelsOfItsTown) {
    // Of the three armour kinds only the one at level 5 passes: level 45 is outside the town's
    // band and the third lacks the kSold bit.
    Deal_MakeArray(kArmourA);
    ASSERT_EQ(kindsOf(goods()), std::vector<int>{kLowArmour});
    // A good made with options becomes kept stock and outlives the visit.
    const bool kept = itemPool[Array_nList[0]].fix();
    // Options are rolled at random, so the mark was read before this call and the expected count
    // follows it: 3 used items without options, 4 with them.
    Deal_FreeGoods();
    EXPECT_EQ(ItemMan_CountUsed(), 3 + kept) << "the bags, the purse and any kept stock";

    Map_nID = kUnbandedTown;
    Deal_MakeArray(kArmourA);
    EXPECT_EQ(goods().size(), kept ? 1u : 0u) << "only kept stock away from the towns of the band";
}

TEST_F(ShopsTest, FirstVisitsSometimesRollOptions) {
    int rolled = 0;
    for (int visit = 0; visit < 60; ++visit) {
        // Emptying the pool removes kept stock from the round before, which would stop new options
        // from being rolled. The bags and purse live in the same pool, so they have to be made
        // again afterwards.
        ItemMan_Init();
        fitBags(1000);
        Deal_MakeArray(kArmourA);
        ASSERT_EQ(Array_nCount, 1);
        rolled += itemPool[Array_nList[0]].fix();
    }
    // At three in ten, 60 visits give about 18. The limits lie far enough from that for chance
    // alone to break them very rarely.
    EXPECT_GT(rolled, 5);
    EXPECT_LT(rolled, 35) << "about three visits in ten";
}

TEST_F(ShopsTest, KeptStockIsOfferedAgainAndStopsNewOptions) {
    Map_nID = kUnbandedTown;
    // Level 45 in a town without a band: neither limit applies to kept stock, so it is the only
    // good on the list.
    const int kept = keptPiece(kHighArmour);
    for (int visit = 0; visit < 2; ++visit) {
        Deal_MakeArray(kArmourA);
        EXPECT_EQ(goods(), std::vector<int>{kept}) << "visit " << visit;
        Deal_FreeGoods();
    }
    EXPECT_EQ(Item_GetItemData(kept), kHighArmour) << "kept stock survives the freeing of the goods";

    Map_nID = kBandedTown;
    // If three visits in ten still rolled options, twenty visits without any would come up less
    // than once in a thousand runs. Fresh goods are listed first and kept stock after them, hence
    // entries 0 and 1.
    for (int visit = 0; visit < 20; ++visit) {
        Deal_MakeArray(kArmourA);
        ASSERT_EQ(Array_nCount, 2);
        EXPECT_EQ(Array_nList[1], kept);
        EXPECT_FALSE(itemPool[Array_nList[0]].fix()) << "no options are rolled while kept stock exists";
        Deal_FreeGoods();
    }
}

TEST_F(ShopsTest, ConsumablesAndStallGoods) {
    Deal_MakeArray(DealTab::kConsumables);
    EXPECT_EQ(kindsOf(goods()), (std::vector<int>{kDrink, kScroll}));
    Deal_FreeGoods();

    // A stall piece of an earlier visit is listed again, and no new equipment is rolled.
    const int stallPiece = keptPiece(kLowArmour);
    // The piece carries both marks: fix keeps it in the pool and stall puts it on this tab.
    Item_SetStall(stallPiece, 1);
    Deal_MakeArray(DealTab::kStall);
    ASSERT_EQ(goods().size(), 2u);
    EXPECT_EQ(Item_GetItemData(Array_nList[0]), kDrink) << "the scroll class is never at the stall";
    // Fresh goods of the stall are marked as well, not just pieces from earlier visits; the mark
    // is what doubles the price.
    EXPECT_TRUE(itemPool[Array_nList[0]].stall());
    EXPECT_EQ(Array_nList[1], stallPiece);
}

TEST_F(ShopsTest, GoodsEndEarlyWhenThePoolIsFull) {
    fillPool();
    // No good can be made, so the list has to end at length 0 without an entry of kNone.
    Deal_MakeArray(DealTab::kConsumables);
    EXPECT_TRUE(goods().empty());
}

TEST_F(ShopsTest, BuyingCopiesOrdinaryGoodsAndHandsOverKeptStock) {
    Deal_MakeArray(DealTab::kConsumables);
    const int drink = Array_nList[0];
    // Three drinks at 10 take 30 from the purse. The buyer gets a new item holding the stack of 3,
    // and the listed drink stays for the next purchase.
    point(kGoods, 0);
    Cursor_nCount = 3;
    buy();
    EXPECT_EQ(money(), 1000 - 3 * kDrinkPrice);
    EXPECT_EQ(Array_nList[0], drink) << "an ordinary good stays listed";
    const int bought = Inven_nItem[0][1];
    ASSERT_NE(bought, kNone);
    EXPECT_NE(bought, drink);
    EXPECT_EQ(Item_GetCumCount(bought), 3);

    const int kept = keptPiece(kLowArmour);
    Item_SetStall(kept, 1);
    // Takes the place of the scroll in entry 1, so both kinds of good are bought from one list.
    Array_nList[1] = kept;
    point(kGoods, 1);
    Cursor_nCount = 1;
    buy();
    // 1000 - 30 - 200 leaves 770.
    EXPECT_EQ(money(), 1000 - 3 * kDrinkPrice - 2 * kArmourPrice) << "stall goods cost twice their price";
    EXPECT_EQ(Array_nList[1], kNone) << "kept stock leaves the list";
    EXPECT_EQ(Inven_nItem[0][2], kept);
    // Both marks have to go when the piece changes hands. With fix it would still count as kept
    // stock, and with stall it would keep the doubled price.
    EXPECT_FALSE(itemPool[kept].stall());
    EXPECT_FALSE(itemPool[kept].fix());
    EXPECT_EQ(Item_GetDealPrice(kept), kArmourPrice * 2 / 11) << "and it sells at the ordinary price";
}

TEST_F(ShopsTest, RefusedPurchasesChangeNothing) {
    Deal_MakeArray(DealTab::kConsumables);
    point(kGoods, 0);
    // 101 drinks cost 1010, just more than the 1000 in the purse.
    Cursor_nCount = 101;
    buy();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NotEnoughMoney));
    EXPECT_EQ(money(), 1000);

    // Two drinks cost 20, which the purse can pay, so only the full pool can refuse this purchase.
    // The used count has to match as well, to show that no half-made item is left behind.
    Cursor_nCount = 2;
    fillPool();
    const int used = ItemMan_CountUsed();
    buy();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NoRoom));
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(ItemMan_CountUsed(), used);
    EXPECT_EQ(Inven_nItem[0][1], kNone);
}

TEST_F(ShopsTest, SellingSplitsTheStackOrEmptiesTheSlot) {
    const int stack = makeItem(kDrink, 5);
    Inven_nItem[0][3] = stack;
    point(0, 3);
    // Two of five are split off and the stack stays in its slot with 3. The second sale takes all
    // that is left, so the slot itself has to be emptied.
    Cursor_nCount = 2;
    sell();
    EXPECT_EQ(Item_GetCumCount(stack), 3);
    EXPECT_EQ(money(), 1000 + 2 * 1) << "a drink of 10 sells for the least price, 1";

    Cursor_nCount = 3;
    sell();
    EXPECT_EQ(Inven_nItem[0][3], kNone);
    EXPECT_EQ(money(), 1000 + 5 * 1);
}

TEST_F(ShopsTest, RefusedSalesKeepTheItem) {
    const int armour = makeItem(kLowArmour);
    Inven_nItem[0][3] = armour;
    point(0, 3);
    Cursor_nCount = 1;
    // The purse is 5 short of its limit and the armour would bring 18, so the money does not fit.
    // The piece may come back in another slot, which is why the check looks for it anywhere in the
    // bags.
    Inven_nItem[0][0] = makeItem(kMoneyItem, 1, kMaxMoney - 5);
    sell();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NoBagPlace));
    EXPECT_NE(Inven_GetCursorInfo(armour), InvenPos::kNone) << "the piece goes back into the bags";
    EXPECT_EQ(money(), kMaxMoney - 5);

    const int stack = makeItem(kDrink, 5);
    Inven_nItem[0][4] = stack;
    point(0, 4);
    // Two drinks bring 2, which still fits in the purse. Splitting a stack needs a new item,
    // though, and the full pool has none, so all 5 have to stay together.
    Cursor_nCount = 2;
    fillPool();
    sell();
    EXPECT_EQ(Item_GetCumCount(stack), 5);
}

TEST_F(ShopsTest, OkAsksBeforeBuyingOrSelling) {
    NPC_nFuncType = 0;
    Deal_MakeArray(DealTab::kConsumables);
    point(kGoods, 0);
    // The first OK opens the count box for a stacking good and the second, further down, closes it
    // and asks the question. In between the arrow keys belong to the count and must not move the
    // cursor to another good.
    Deal_PressKey(ok());
    EXPECT_EQ(Cursor_GetMode(), CursorMode::ChooseTradeCount) << "a stacking good asks for a count first";
    EXPECT_EQ(Divide_bOn, 1);
    const int pointed = Cursor_nInfo;
    Deal_PressKey(KeySet_nData[kKeyRoleDown]);
    EXPECT_EQ(CursorWord::slot(Cursor_nInfo), CursorWord::slot(pointed)) << "the count stays with its good";
    Deal_PressKey(ok());
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BuyQuestion));
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
    EXPECT_EQ(Divide_bOn, 0);

    const struct {
        int kind;
        Text message;
    } bagCases[] = {
        {kToken, Text::CannotDrop}, {kKeepsake, Text::CannotSell}, {kLowArmour, Text::SellQuestion}};
    for (const auto& c : bagCases) {
        SCOPED_TRACE(c.kind);
        // Clears the message of the round before, which could otherwise pass for the answer to
        // this one.
        Msg_InitBox();
        Inven_nItem[0][5] = makeItem(c.kind);
        point(0, 5);
        // None of these kinds stacks, so OK leads straight to a refusal or to the question,
        // without a count.
        Deal_PressKey(ok());
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.message));
    }
}

TEST_F(ShopsTest, NextClassKeyRebuildsTheGoods) {
    NPC_nFuncType = 0;
    Deal_nTab = kArmourA;
    Deal_MakeArray(kArmourA);
    ASSERT_EQ(Array_nCount, 1);
    // Clears the mark in case this visit rolled options. A fixed piece would survive the change of
    // tab and make the count below 4 instead of 3.
    Item_SetFix(Array_nList[0], 0);
    // Moves to the next class of the ring, which has no items in this table, so the new list is
    // empty.
    Deal_PressKey(GameKey::Digit3);
    EXPECT_EQ(Deal_nTab, kArmourB);
    EXPECT_EQ(Array_nCount, 0);
    EXPECT_EQ(ItemMan_CountUsed(), 3) << "the goods of the old tab are freed";
}

TEST_F(ShopsTest, CraftingGridRefusesEmptyAndReturnsItsMaterials) {
    NPC_nFuncType = 5;
    Mix_Open();
    Mix_PressKey(GameKey::Hash);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CraftGridEmpty));

    const int armour = makeItem(kLowArmour);
    Inven_nItem[0][6] = armour;
    point(0, 6);
    // Moves the piece from the bag into the first grid entry. The slot is emptied in the same
    // step, so only one place holds the item at a time.
    Mix_PressKey(ok());
    EXPECT_EQ(Array_nList[0], armour);
    EXPECT_EQ(Inven_nItem[0][6], kNone);
    Msg_InitBox();
    Mix_PressKey(GameKey::Hash);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CraftQuestion));

    // The key goes straight to the crafting screen although the question is still up. Leaving has
    // to put the material back into the bags, because the grid entry is cleared.
    Mix_PressKey(GameKey::Back);
    EXPECT_EQ(Array_nList[0], kNone);
    EXPECT_NE(Inven_GetCursorInfo(armour), InvenPos::kNone);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
}

TEST_F(ShopsTest, GridPieceWithoutRoomStaysInTheGrid) {
    NPC_nFuncType = 5;
    Mix_Open();
    const int armour = makeItem(kLowArmour);
    Array_nList[1] = armour;
    // Takes only the free slots, so the purse stays where it is. Armour does not stack, which
    // leaves the grid piece nowhere to go.
    for (int slot = 0; slot < kBagSlots; ++slot)
        if (Inven_nItem[0][slot] == kNone) Inven_nItem[0][slot] = makeItem(kLowArmour);
    point(kGoods, 1);
    Mix_PressKey(ok());
    EXPECT_EQ(Array_nList[1], armour);
}

TEST_F(ShopsTest, CraftingDecidesAfterTheLastFrame) {
    NPC_nFuncType = 5;
    Mix_Open();
    NPC_ChangeState(MixState::Animating);
    // Mix_Process does not move the animation on here; the test counts NPC_nFrame up before each
    // call. The loop ends on kMixLastFrame itself, and the decision comes one step later.
    for (int frame = 1; frame <= kMixLastFrame; ++frame) {
        ++NPC_nFrame;
        Mix_Process();
    }
    EXPECT_EQ(Msg_nTextID, kNoMessage) << "nothing is decided while the animation runs";
    ++NPC_nFrame;
    Mix_Process();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::CraftFailed)) << "an empty grid matches no recipe";
    EXPECT_EQ(NPC_nState, MixState::Idle);
    EXPECT_EQ(Mix_nResult, kNone);
}

TEST_F(ShopsTest, ACraftWhileOnlineIsBackedUp) {
    // The process id in the name keeps test runs at the same time out of each other's save files.
    const std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("velmor-craft-" + std::to_string(::getpid()));
    std::filesystem::create_directories(documents);
    host::setDocumentsDir(documents);
    SaveSlot_nIndex = 0;
    SaveSelect_ClearSlots();
    // Idle stands for a connected client with nothing under way, so the craft counts as made
    // online without a server.
    Net_nState = NetState::Idle;

    Recipe_SetActive(0);
    NPC_nFuncType = 5;
    Mix_Open();
    // One low armour piece is all that recipe 0 asks for, and its result is a drink.
    Array_nList[0] = makeItem(kLowArmour);
    NPC_ChangeState(MixState::Animating);
    // Counting from 0 gives one step more than kMixLastFrame, so the last round is the one that
    // decides.
    for (int frame = 0; frame <= kMixLastFrame; ++frame) {
        ++NPC_nFrame;
        Mix_Process();
    }
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::Crafted));
    ASSERT_NE(Mix_nResult, kNone);
    EXPECT_EQ(g_SaveSelectSlot.upload.reason, BackupReason::Crafting) << "the saved slot is backed up";

    // The upload, network state and documents directory outlive the test and are put back before
    // the directory is deleted, so nothing still points into it.
    BackupData_Finalize();
    Net_nState = NetState::Offline;
    host::setDocumentsDir({});
    std::filesystem::remove_all(documents);
}

TEST_F(ShopsTest, ReportingACraftedItemDoesNotLeaveTheClientWaiting) {
    const std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("velmor-craft-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(documents);
    host::setDocumentsDir(documents);
    SaveSlot_nIndex = 0;
    LoopbackPeer peer;
    Net_Init();
    Net_SetServerForTesting("127.0.0.1", peer.port());
    Net_Connect(NetNextTask::None);
    ASSERT_TRUE(pumpUntil([&] { return peer.accept(); }));
    // Waits for the login and takes it off the peer, so the bytes read at the end can only be the
    // report.
    ASSERT_TRUE(pumpUntil([&] { return !peer.take().empty(); }));
    // Five bytes in all, with that length in the second and the command in the third, the same
    // place where the report's command is read below.
    peer.send(std::string{0, 5, char(NetCommand::Notice), 1, 'x'});  // any reply to the login
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Idle; }));

    // Closing the screen after a chaos item was crafted reports it once more; no reply comes.
    NPC_nFuncType = 5;
    Mix_Open();
    Mix_nResult = makeItem(kLowArmour);
    // The chaos mark on the result is what makes closing the screen send a report.
    Item_SetChaos(Mix_nResult, 1);
    Mix_PressKey(GameKey::Back);
    std::string sent;
    // Collects until something has arrived, since sending takes several rounds of the network
    // loop.
    ASSERT_TRUE(pumpUntil([&] { return !(sent += peer.take()).empty(); }));
    EXPECT_EQ(sent[2], char(NetCommand::ItemReport));
    // The peer stays silent from here on. If the report waited for a reply, the state would not be
    // Idle.
    EXPECT_EQ(Net_nState, NetState::Idle) << "keys and the screen are not held by a busy box";

    Net_Init();
    Net_SetServerForTesting("", 0);
    ResetNetSockets();
    host::setDocumentsDir({});
    std::filesystem::remove_all(documents);
}

}  // namespace
}  // namespace story_test
