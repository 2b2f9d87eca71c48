/*
 * Checks the bag rules: where a saved item lands, how many slots a bag offers, how pieces and
 * money leave, and what a removal does to shortcuts. Bag slots hold indices into the global item
 * pool, so a test writes records and slots by hand through make and fitBags, runs an inventory
 * call and then reads both sides, the slot and the record behind it. Pool and bags are shared
 * state, which the fixture resets before each test.
 */
#include "game/character/party_state.h"
#include "item_fixture.h"

namespace item_test {
namespace {

using Inventory = ItemTest;

TEST_F(Inventory, AStackJoinsAFittingStackBeforeAnEarlierEmptySlot) {
    for (int held : {35, 30}) {
        // Both rounds share one pool and one set of bags, so the first round's items have to go
        // before the second starts.
        ItemMan_Init();
        Inven_Init();
        fitBags();
        Bag_nItem[1] = make(Satchel9, 1, 9);
        Inven_nItem[0][1] = make(Sword);
        for (int slot = 3; slot < 16; ++slot) Inven_nItem[0][slot] = make(Sword);
        const int stack = make(Potion, held);
        Inven_nItem[1][5] = stack;
        const int potions = make(Potion, 20);
        // The stack limit is 50: 35 + 20 is too many, so the potions take the empty slot 2 of bag
        // 0, while 30 + 20 just fits and the incoming record is freed.
        const int pos = Inven_SaveItem(potions);
        if (held == 35) {
            EXPECT_EQ(pos, InvenPos::make(0, 2));
            EXPECT_EQ(Inven_nItem[0][2], potions);
        } else {
            EXPECT_EQ(pos, InvenPos::make(1, 5));
            EXPECT_EQ(Item_GetCumCount(stack), 50);
            EXPECT_TRUE(itemPool[potions].isFree());
        }
    }
}

TEST_F(Inventory, PositionsAreNegativeWordsButTheMoneySlot) {
    const int pos = InvenPos::make(2, 7);
    EXPECT_LT(pos, 0);
    EXPECT_EQ(InvenPos::bag(pos), 2);
    EXPECT_EQ(InvenPos::slot(pos), 7);
    EXPECT_EQ(InvenPos::make(0, 0), 0);
}

TEST_F(Inventory, BagSizeNeedsABagItemAndNeverPassesSixteen) {
    EXPECT_EQ(Get_BagMaxSize(2), 0);
    Inven_nItem[2][0] = make(Sword);
    EXPECT_EQ(Inven_GetItemCount(Sword), 0) << "a missing bag has no usable slots";
    // The bag item's value is its slot count: 40 is cut to 16, while 9 is taken as it stands.
    Bag_nItem[2] = make(Satchel9, 1, 40);
    EXPECT_EQ(Get_BagMaxSize(2), 16);
    Item_SetValue(Bag_nItem[2], 9);
    EXPECT_EQ(Get_BagMaxSize(2), 9);
    EXPECT_EQ(Inven_GetItemCount(Sword), 1);
}

TEST_F(Inventory, MaterialsGoToTheirOwnBagOnly) {
    fitBags();
    for (int slot = 0; slot < 16; ++slot) Inven_nItem[4][slot] = make(Material, 50);
    EXPECT_EQ(Inven_FindSlotForSave(make(Material)), InvenPos::kNone);
    // The second argument picks the full material bag, so one slot is refused there, yet a request
    // for zero slots passes. Bag 0 has 15 free slots because the purse takes one.
    EXPECT_EQ(Inven_CheckEmptySlot(1, 1), 0);
    EXPECT_EQ(Inven_CheckEmptySlot(15, 0), 1);
    EXPECT_EQ(Inven_CheckEmptySlot(0, 1), 1);
}

TEST_F(Inventory, RemovingPiecesWalksTheStacks) {
    fitBags();
    const int first = make(Potion, 5), second = make(Potion, 5);
    Inven_nItem[0][1] = first;
    Inven_nItem[0][2] = second;
    // Seven pieces use up the first stack of 5 and take 2 from the second. A count of -1 then
    // takes the remaining 3.
    EXPECT_EQ(Inven_RemoveItem(Potion, 7), 7);
    EXPECT_EQ(Inven_nItem[0][1], kNone);
    EXPECT_TRUE(itemPool[first].isFree());
    EXPECT_EQ(Item_GetCumCount(second), 3);
    EXPECT_EQ(Inven_RemoveItem(Potion, -1), 3);
    EXPECT_EQ(Inven_GetItemCount(Potion), 0);
}

TEST_F(Inventory, RemovingMoneyTakesOnlyWhatIsAsked) {
    fitBags(1000);
    Inven_RemoveItem(Money, 300);
    EXPECT_EQ(Inven_GetMoney(), 700);
    Inven_RemoveItem(Money, 5000);
    EXPECT_EQ(Inven_GetMoney(), 0);
    Inven_AddMoney(40);
    Inven_RemoveItem(Money, -1);
    EXPECT_EQ(Inven_GetMoney(), 0);
    EXPECT_EQ(Inven_nItem[0][0] != kNone, true) << "the purse stays";
}

TEST_F(Inventory, MoneySaturatesInsteadOfWrapping) {
    fitBags(2'147'483'000);
    Inven_AddMoney(1000);
    EXPECT_EQ(Inven_GetMoney(), kMaxMoney);
    Item_SetValue(Inven_nItem[0][0], 300);
    Inven_AddMoney(-500);
    EXPECT_EQ(Inven_GetMoney(), 0);
    Item_SetValue(Inven_nItem[0][0], 2'000'000'000);
    const int coins = make(Money, 1, 2'000'000'000);
    EXPECT_EQ(Inven_CheckOverflow(coins), 1);
    EXPECT_EQ(Inven_CheckOverflow2(100), 0);
    // Saving succeeds although CheckOverflow reported 1: the purse fills to its maximum and the
    // excess is lost.
    EXPECT_EQ(Inven_SaveItem(coins), InvenPos::kMoney);
    EXPECT_EQ(Inven_GetMoney(), kMaxMoney);
    EXPECT_TRUE(itemPool[coins].isFree());
}

TEST_F(Inventory, EmptyingASlotClearsShortcutsOfEveryPlayerRow) {
    fitBags();
    const int potion = make(Potion, 3);
    Inven_nItem[0][4] = potion;
    Inven_RemoveDirect(0, 4);
    ASSERT_EQ(world().shortcutClears.size(), 6u);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(world().shortcutClears[row], std::make_pair(row, potion));
    EXPECT_TRUE(itemPool[potion].isFree());
    EXPECT_EQ(Inven_RemoveDirect(0, 4), -1);
}

TEST_F(Inventory, TheMoneySlotIsNeverEmptied) {
    fitBags(90);
    const int purse = Inven_nItem[0][0];
    // Removing the purse only sets its amount to zero; the record stays in the slot.
    EXPECT_EQ(Inven_RemoveDirect(0, 0), 1);
    EXPECT_EQ(Inven_nItem[0][0], purse);
    EXPECT_EQ(Inven_GetMoney(), 0);
    const int sword = make(Sword);
    EXPECT_EQ(Inven_SaveDirect(sword, 0, 0), sword);
    EXPECT_EQ(Inven_nItem[0][0], purse);
}

TEST_F(Inventory, CheckSaveTriesAStackWithoutKeepingIt) {
    fitBags();
    Inven_nItem[0][1] = make(Potion, 45);
    const int potion = make(Potion, 1);
    const int used = ItemMan_CountUsed();
    // 45 + 5 fills the stack to 50 exactly; with 6 it no longer fits, so the next empty slot is
    // named.
    EXPECT_EQ(Inven_CheckSave(potion, 5), InvenPos::make(0, 1));
    EXPECT_EQ(Inven_CheckSave(potion, 6), InvenPos::make(0, 2));
    EXPECT_EQ(ItemMan_CountUsed(), used);
}

TEST_F(Inventory, AFreedItemLeavesNoShortcutInAnyPlayerRow) {
    // Drops the fixture's recording link, so that the default link runs and clears the real
    // shortcut rows.
    ItemLinks_Reset();
    fitBags();
    const int potion = make(Potion, 3), other = make(Potion, 2);
    Inven_nItem[0][4] = potion;
    Inven_nItem[0][5] = other;
    for (int row : {0, 4}) {  // a party member and a hero waiting at home
        Player_PutSCKey(row, 1, SCKeyKind::Item, potion);
        Player_PutSCKey(row, 2, SCKeyKind::Item, other);
    }
    Inven_RemoveDirect(0, 4);
    for (int row : {0, 4}) {
        EXPECT_EQ(playerData[row].shortcuts[1], SCKeyWord::kEmpty) << row;
        EXPECT_NE(playerData[row].shortcuts[2], SCKeyWord::kEmpty) << row;
    }
}

}  // namespace
}  // namespace item_test
