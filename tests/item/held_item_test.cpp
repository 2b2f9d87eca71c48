/*
 * Tests the cursor that picks up, moves, drops and applies items, mostly by pressing keys as a
 * player would. The cursor's mode and target share the word Cursor_nInfo, with the item in
 * Cursor_nMoveItem and the chosen number in Cursor_nCount. A carry goes from pointing through
 * choosing a count to carrying, and ends when the pieces are put down, cancelled or dropped.
 * Pieces in hand are out of the bags, so the tests check that every way out puts them somewhere.
 */
#include "game/item/held_item.h"
#include "game/character/character_pool.h"
#include "game/item/item_use.h"
#include "game/ui/avatar_parts.h"

#include "item_fixture.h"
#include "runtime/key_layout.h"

namespace item_test {
namespace {

class HeldItem : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // The tests take their key codes from KeySet_nData, so the layout is set up first.
        KeySet_Create(0);
        fitBags(500);
    }
    // Writes the whole word and so resets the mode to Point. Use moveTo to keep a carry or an
    // apply going.
    static void pointAt(int bag, int slot, int source = CursorSource::Bag) {
        Cursor_nInfo = CursorWord::make(CursorMode::Point, source, bag, slot);
    }
    static int ok() { return KeySet_nData[kKeyRoleOk]; }
    /// Picks up `count` pieces at a slot.
    static void carry(int bag, int slot, int count) {
        pointAt(bag, slot);
        // Choosing this mode sets the count to the full stack, so the wanted count has to be
        // written after it.
        Cursor_SetType(CursorMode::ChooseCarryCount);
        Cursor_nCount = count;
        ASSERT_EQ(Cursor_PressKey(ok()), 1);
        ASSERT_EQ(Cursor_GetMode(), CursorMode::Carry);
    }
    // Changes only the bag and slot fields, leaving the mode and source as they are.
    static void moveTo(int bag, int slot) {
        uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
        CursorWord::Bag::set(word, bag);
        CursorWord::Slot::set(word, slot);
        Cursor_nInfo = static_cast<int>(word);
    }
};

TEST_F(HeldItem, CarryingOntoStacks) {
    struct Case {
        // A stack holds 50. Onto 45, five of the ten fit and five stay in hand; a full stack
        // changes places with the carried ten; 20 takes all ten, and -1 stands for an empty hand.
        int target, slotAfter, carriedAfter;
    } cases[] = {{45, 50, 5}, {50, 10, 50}, {20, 30, -1}};
    for (const Case& c : cases) {
        Inven_nItem[0][1] = make(Potion, 10);
        Inven_nItem[0][2] = make(Potion, c.target);
        carry(0, 1, 10);
        EXPECT_EQ(Inven_nItem[0][1], kNone);
        moveTo(0, 2);
        Cursor_PressKey(ok());
        EXPECT_EQ(Item_GetCumCount(Inven_nItem[0][2]), c.slotAfter);
        if (c.carriedAfter == -1) {
            EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
        } else {
            EXPECT_EQ(Cursor_GetMode(), CursorMode::Carry);
            EXPECT_EQ(Item_GetCumCount(Cursor_nMoveItem), c.carriedAfter);
        }
        // Ends a carry that is still open before the potions are removed, since the next case
        // fills the same slots.
        Cursor_EndOperation();
        Inven_RemoveItem(Potion, -1);
    }
}

TEST_F(HeldItem, TheCountWrapsBothWays) {
    Inven_nItem[0][3] = make(Potion, 7);
    pointAt(0, 3);
    Cursor_SetType(CursorMode::ChooseCarryCount);
    EXPECT_EQ(Cursor_nCount, 7);
    // The count starts at the full 7, so one step up wraps to 1 and one step down returns to 7.
    Cursor_PressKey(KeySet_nData[kKeyRoleRight]);
    EXPECT_EQ(Cursor_nCount, 1);
    Cursor_PressKey(KeySet_nData[kKeyRoleLeft]);
    EXPECT_EQ(Cursor_nCount, 7);
}

TEST_F(HeldItem, AnAmountOfMoneyIsTypedWithinThePurse) {
    pointAt(0, 0);  // the purse of 500
    Cursor_SetType(CursorMode::ChooseCarryCount);
    // Each digit is appended: 3, 31, 312. The last would give 3121, above 500, and is ignored.
    for (int digit : {3, 1, 2, 1}) Cursor_PressKey(digit);
    EXPECT_EQ(Cursor_nCount, 312) << "3121 is more than the purse holds";
}

TEST_F(HeldItem, CancelPutsTheCarriedPiecesBack) {
    const int stack = make(Potion, 12);
    Inven_nItem[0][3] = stack;
    carry(0, 3, 4);
    EXPECT_EQ(Item_GetCumCount(stack), 8);
    // Key 13 cancels: the four pieces rejoin the eight left in the slot.
    Cursor_PressKey(13);
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
    EXPECT_EQ(Item_GetCumCount(stack), 12);

    carry(0, 0, 200);
    EXPECT_EQ(Inven_GetMoney(), 300);
    Cursor_PressKey(13);
    EXPECT_EQ(Inven_GetMoney(), 500) << "money carried from the purse goes back into it";
}

TEST_F(HeldItem, EndingACarryElsewhereStoresOrDropsTheItem) {
    const int sword = make(Sword);
    Inven_nItem[0][3] = sword;
    carry(0, 3, 1);
    Inven_nItem[0][3] = make(Sword);  // the slot is taken meanwhile
    Cursor_PressKey(13);
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Carry) << "cancel waits for the slot";
    // Unlike cancel, a reset cannot leave the item in hand, so the sword goes to another free
    // slot.
    Cursor_SetType();  // a screen opening resets the cursor
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
    EXPECT_NE(Inven_GetCursorInfo(sword), InvenPos::kNone);

    // Starts at 1 because slot 0 is the purse. With every slot filled, the carried item has
    // nowhere to return to.
    for (int slot = 1; slot < 16; ++slot)
        if (Inven_nItem[0][slot] == kNone) Inven_nItem[0][slot] = make(Armour);
    const int last = Inven_nItem[0][15];
    carry(0, 15, 1);
    // Takes the slot that the carry has just emptied.
    Inven_nItem[0][15] = make(Armour);
    Cursor_EndOperation();
    EXPECT_EQ(ItemMap_GetCount(5, 5), 1) << "no room: it falls at the hero's feet";
    EXPECT_EQ(ItemMapEntry::item(ItemMap_nInfo[0]), last);
}

TEST_F(HeldItem, DroppingChosenPiecesLeavesTheRest) {
    const int stack = make(Potion, 9);
    Inven_nItem[0][2] = stack;
    pointAt(0, 2);
    Cursor_SetType(CursorMode::ChooseDropCount);
    Cursor_nCount = 4;
    Cursor_PressKey(ok());
    EXPECT_EQ(Item_GetCumCount(stack), 5);
    ASSERT_EQ(ItemMap_GetCount(5, 5), 1);
    // The dropped four are an item of their own, and the original stack keeps its record.
    EXPECT_EQ(Item_GetCumCount(ItemMapEntry::item(ItemMap_nInfo[0])), 4);
    EXPECT_EQ(Cursor_GetMode(), CursorMode::Point);
}

TEST_F(HeldItem, DroppingAWornItemTakesItOffTheHero) {
    const int sword = make(Sword);
    world().equipment[6] = sword;
    bool tookOff = false;
    static bool* flag = &tookOff;
    // A call with on false means that the item's influence is being taken off.
    g_itemLinks.influenceFromItem = [](int, int, int, bool on) { *flag = !on; };
    pointAt(0, 6, CursorSource::Equipment);
    EXPECT_EQ(Char_DropByCursor(0), sword);
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(world().equipment[6], kNone);
    ASSERT_EQ(world().releasedParts.size(), 1u);
    EXPECT_EQ(world().releasedParts[0], 6);
    EXPECT_EQ(ItemMap_GetCount(5, 5), 1);
}

TEST_F(HeldItem, DroppingAWornItemGivesBackItsPart) {
    ItemLinks_Reset();  // the hero's own record this time
    charPool[0] = CharRecord{};
    const int sword = make(Sword);
    charPool[0].equipment[6] = sword;
    // Equipment slot 6 is drawn through the main-hand part, so dropping the sword must clear both.
    charPool[0].avatarParts[PartSlot::kMainHand] = 3;
    pointAt(0, 6, CursorSource::Equipment);
    EXPECT_EQ(Char_DropByCursor(0), sword);
    EXPECT_EQ(charPool[0].equipment[6], kNone);
    EXPECT_EQ(charPool[0].avatarParts[PartSlot::kMainHand], kNone) << "a released part is not drawn again";
}

TEST_F(HeldItem, ApplyingAScrollStartsTheSparkle) {
    const int scroll = make(WeaponScroll, 2);
    Inven_nItem[0][1] = scroll;
    Inven_nItem[0][2] = make(Sword);
    Cursor_nMoveItem = scroll;
    pointAt(0, 2);
    Cursor_SetType(CursorMode::Apply);
    Cursor_PressKey(ok());
    // The key press only starts the effect. The enchant itself happens later, while ItemEff_Draw
    // runs.
    ASSERT_NE(ItemEff_nInfo[ItemEffSlot::Word], ItemEffWord::kNone);
    EXPECT_EQ(ItemEffWord::Kind::get(static_cast<uint32_t>(ItemEff_nInfo[ItemEffSlot::Word])),
              ItemEffectKind::Enchant);
}

TEST_F(HeldItem, AScrollAppliesOnlyToFittingItems) {
    static int effects = 0;
    effects = 0;
    // Counts the starts instead of running the effect, so the sword's level changes only where the
    // test sets it.
    g_itemLinks.startItemEffect = [](int, int) { ++effects; };
    const int scroll = make(WeaponScroll, 2);
    Inven_nItem[0][1] = scroll;
    Inven_nItem[0][2] = make(Armour);
    Inven_nItem[0][3] = make(Sword);
    Cursor_nMoveItem = scroll;
    pointAt(0, 2);
    Cursor_SetType(CursorMode::Apply);
    Cursor_PressKey(ok());
    // A weapon scroll does not fit armour, and the refusal leaves the cursor able to try the next
    // slot.
    EXPECT_EQ(effects, 0);
    moveTo(0, 3);
    Cursor_PressKey(ok());
    EXPECT_EQ(effects, 1);
    Item_SetEnchantLevel(Inven_nItem[0][3], 5);
    Cursor_PressKey(ok());
    EXPECT_EQ(effects, 1) << "offline, level 5 and up is refused";
}

}  // namespace
}  // namespace item_test
