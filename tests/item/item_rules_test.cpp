/*
 * Checks the rules on single item records: packed fields, prices, options, splitting, names and
 * the repair. Most tests build a record with make, push one field to or past its limit and read it
 * back through the getters. The repair tests follow one path: Item_FixError gets a pool index,
 * corrects the record in place and returns the same index, or frees the record and returns kNone
 * when it cannot be kept. Expected numbers rest on the fixture's catalogue, where the class value
 * at level 110 is 1100.
 */
#include <string>

#include "game/ui/markup.h"
#include "item_fixture.h"
#include "runtime/strings.h"

namespace item_test {
namespace {

using ItemRules = ItemTest;

TEST_F(ItemRules, MoneyUsesTheWholeBodyWordAndHasNoOptions) {
    const int purse = make(Money);
    Item_SetValue(purse, 3'000'000);
    EXPECT_EQ(Item_GetValue(purse), 3'000'000);
    // These fields would share the word that holds the amount, so for money the setters must do
    // nothing; the last check shows that the 3,000,000 is intact.
    Item_SetOptionCount(purse, 4);
    Item_SetEtherIndex(purse, 2);
    EXPECT_EQ(Item_GetOptionCount(purse), 0);
    EXPECT_EQ(Item_GetEtherIndex(purse), 0);
    EXPECT_EQ(Item_GetValue(purse), 3'000'000);
}

TEST_F(ItemRules, OptionSlotsKeepTheirOwnBits) {
    const int sword = make(Sword);
    for (int slot = 0; slot < kItemOptionSlots; ++slot) {
        Item_SetOptionData(sword, slot, slot + 1);
        Item_SetOptionValue(sword, slot, 1000 + slot);
    }
    // 1029 is 1024 + 5, so ten bits keep 5, and the neighbouring slots must not receive the bit
    // that falls off.
    Item_SetOptionValue(sword, 3, 1029);  // masked to ten bits
    for (int slot = 0; slot < kItemOptionSlots; ++slot) {
        EXPECT_EQ(Item_GetOptionData(sword, slot), slot + 1);
        EXPECT_EQ(Item_GetOptionValue(sword, slot), slot == 3 ? 5 : 1000 + slot);
    }
    // The option id sits from bit 26 upwards, and slot 0 was given id 1.
    EXPECT_EQ(itemPool[sword].optionWords[0] >> 26, 1u);
}

TEST_F(ItemRules, SettingAValueClampsByKind) {
    struct Case {
        int kind, value, stored;
    } cases[] = {
        {Sword, 0, 1}, {Armour, -3, 1}, {Potion, -5, 0}, {Potion, 5'000'000, kMaxItemValue}, {Money, -7, 0}};
    // Equipment has a floor of 1, while potions and money may go down to 0.
    for (const Case& c : cases) {
        const int item = make(c.kind);
        Item_SetValue(item, c.value);
        EXPECT_EQ(Item_GetValue(item), c.stored) << c.kind << " " << c.value;
    }
}

TEST_F(ItemRules, FormulaPriceKeepsTwoDigitsAndGrowsWithOptions) {
    const int sword = make(LevelTenSword);
    Item_SetLevelLimit(sword, 10);
    EXPECT_EQ(Item_GetPrice(sword), 170);
    Item_SetOptionCount(sword, 2);
    // Each option adds a tenth of the base price: 170 + 2 * 17 = 204. The stall mark then doubles
    // it to 408.
    EXPECT_EQ(Item_GetPrice(sword), 204);
    Item_SetStall(sword, 1);
    EXPECT_EQ(Item_GetPrice(sword), 408);
    EXPECT_EQ(Item_GetDealPrice(sword), 74);
    EXPECT_EQ(Item_GetPrice(kNone), 0);
    EXPECT_EQ(Item_GetPrice(make(Sword)), 40);  // a fixed price
}

TEST_F(ItemRules, AddOptionFillsFromTheLastSlotAndMergesTheSameId) {
    const int sword = make(Sword);
    // Reserves three empty slots. AddOption fills them from slot 2 down and leaves the count at 3.
    Item_SetOptionCount(sword, 3);
    Item_AddOption(sword, 4, 10);
    EXPECT_EQ(Item_GetOptionData(sword, 2), 4);
    Item_AddOption(sword, 5, 1);
    EXPECT_EQ(Item_GetOptionData(sword, 1), 5);
    // Id 4 is already in slot 2, so its value grows to 10 + 7 = 17 and slot 0 stays empty.
    Item_AddOption(sword, 4, 7);
    EXPECT_EQ(Item_GetOptionValue(sword, 2), 17);
    EXPECT_EQ(Item_GetOptionData(sword, 0), kNoOption);
    EXPECT_EQ(Item_GetOptionCount(sword), 3);
}

TEST_F(ItemRules, DividingStacksAndMoney) {
    const int five = make(Potion, 5);
    // Taking the whole stack needs no second record, so the same index comes back and a caller
    // must not assume a new item.
    EXPECT_EQ(Item_Divide(five, 5), five);
    const int six = make(Potion, 6);
    const int split = Item_Divide(six, 5);
    ASSERT_NE(split, six);
    EXPECT_EQ(Item_GetCumCount(split), 5);
    EXPECT_EQ(Item_GetCumCount(six), 1);
    EXPECT_EQ(Item_Divide(six, 0), kNone);
    const int purse = make(Money, 1, 300);
    // Asking for more than the purse holds gives all 300 in a new record, and the purse stays
    // behind with 0.
    const int coins = Item_Divide(purse, 500);
    EXPECT_EQ(Item_GetValue(coins), 300);
    EXPECT_EQ(Item_GetValue(purse), 0);
    const int three = make(Potion, 3);
    while (ItemMan_Allocate() != kNone) make(Sword);
    // A split needs a free record. Without one it has to fail before pieces are taken, so the
    // stack still counts 3.
    EXPECT_EQ(Item_Divide(three, 1), kNone);
    EXPECT_EQ(Item_GetCumCount(three), 3);
}

TEST_F(ItemRules, DisplayNameShowsTheEnchantLevel) {
    const int sword = make(LevelTenSword);
    Item_SetEnchantLevel(sword, 3);
    // The name is written to the shared g_strCommon, so it has to be read before the next call
    // overwrites it.
    Item_GetDisplayName(sword);
    EXPECT_EQ(MediaText(g_strCommon), "Short sword +3");
    Item_GetDisplayName(make(Money, 1, 42));
    EXPECT_EQ(MediaText(g_strCommon), "42 gold");
}

TEST_F(ItemRules, EtherStoneValuesAreHalvedOnlyForRealStones) {
    // Every kind's data id reaches the option roll; only the four stones may halve it.
    EXPECT_EQ(ItemOpt_DecideValue(Sword, 0, 100, 100, 1), 12 * 1100 / 800);
    EXPECT_EQ(ItemOpt_DecideValue(kNone, 0, 100, 100, 1), 12 * 1100 / 800);
    EXPECT_EQ(ItemOpt_DecideValue(Ether3, 0, 100, 100, 1), 12 * 1100 / 800 / 2);
    EXPECT_EQ(ItemOpt_DecideValue(Ether3, 19, 100, 100, 1), 2);  // a status option from a stone
    EXPECT_EQ(ItemOpt_DecideValue(kNone, 19, 99, 0, 1), 4);
    // Option 21 has type 2 in the catalogue and gets no value at all, so the floor of 1 below does
    // not apply to it.
    EXPECT_EQ(ItemOpt_DecideValue(kNone, 21, 100, 100, 1), 0);
    EXPECT_EQ(ItemOpt_DecideValue(kNone, 5, 1, 0, 0), 1);  // never below 1
}

TEST_F(ItemRules, RepairResetsImpossibleEnchantsAndFreesUnknownKinds) {
    const int armour = make(Armour);
    Item_SetEnchantLevel(armour, 31);
    Item_SetValue(armour, 99);
    EXPECT_EQ(Item_FixError(armour), armour);
    EXPECT_EQ(Item_GetEnchantLevel(armour), 0);
    EXPECT_EQ(Item_GetValue(armour), 1100);  // the class value at level 110

    const int stranger = make(Sword);
    Item_SetItemData(stranger, 700);
    // The record is gone after this, so a caller has to store the returned index instead of
    // keeping the old one.
    EXPECT_EQ(Item_FixError(stranger), kNone);
    EXPECT_TRUE(itemPool[stranger].isFree());
}

TEST_F(ItemRules, RepairBoundsEnchantedValues) {
    const int sword = make(Sword);  // base 1100
    Item_SetEnchantLevel(sword, 2);
    // 5000 is too much for a sword with base 1100 at enchant level 2, so the repair drops the
    // enchantment and goes back to the base value.
    Item_SetValue(sword, 5000);
    Item_FixError(sword);
    EXPECT_EQ(Item_GetEnchantLevel(sword), 0);
    EXPECT_EQ(Item_GetValue(sword), 1100);

    const int crafted = make(Sword);
    Item_SetChaos(crafted, 1);
    Item_SetEnchantLevel(crafted, 1);
    // A chaos item starts from three times the base, 3300, and level 1 allows a twentieth more, so
    // 9000 is cut to 3465 and the level stays.
    Item_SetValue(crafted, 9000);
    Item_FixError(crafted);
    EXPECT_EQ(Item_GetEnchantLevel(crafted), 1);
    EXPECT_EQ(Item_GetValue(crafted), 3300 + 3300 / 20);
}

TEST_F(ItemRules, RepairKeepsTheEtherSlotOnlyWhereItBelongs) {
    struct Case {
        // The ether slot survives where it is the last option: index 4 of 5 or index 5 of 6. Index
        // 2 of 5 and 3 of 7 lose it, and without an ether slot the count is cut to five.
        int ether, count, fixedEther, fixedCount;
    } cases[] = {{2, 5, kNoEtherSlot, 5},
                 {4, 5, 4, 5},
                 {5, 6, 5, 6},
                 {kNoEtherSlot, 6, kNoEtherSlot, 5},
                 {3, 7, kNoEtherSlot, 5}};
    for (const Case& c : cases) {
        const int sword = make(Sword);
        Item_SetLevelLimit(sword, 20);
        Item_SetOptionCount(sword, c.count);
        Item_SetEtherIndex(sword, c.ether);
        for (int slot = 0; slot < kItemOptionSlots; ++slot) {
            // Distinct ids with the small value 1 leave the options themselves valid, so that only
            // the ether slot and the count are under test.
            Item_SetOptionData(sword, slot, slot);
            Item_SetOptionValue(sword, slot, 1);
        }
        Item_FixError(sword);
        EXPECT_EQ(Item_GetEtherIndex(sword), c.fixedEther) << c.ether << "/" << c.count;
        EXPECT_EQ(Item_GetOptionCount(sword), c.fixedCount) << c.ether << "/" << c.count;
        ItemMan_Dellocate(sword);
    }
}

TEST_F(ItemRules, RepairChecksKindsThatCannotBeWorn) {
    struct Case {
        // A value out of range becomes 0 and the item stays: a skill book accepts 96 but not 97.
        int kind, value, fixedValue;
    } cases[] = {{StatStone, 9, 0}, {StatStone, 5, 5}, {SkillBook, 97, 0}, {SkillBook, 96, 96},
                 {Recipe, 55, 0},   {312, 6, 0},       {313, 40, 0},       {539, 2, 2}};
    for (const Case& c : cases) {
        const int item = make(c.kind, 1, c.value);
        EXPECT_EQ(Item_FixError(item), item);
        EXPECT_EQ(Item_GetValue(item), c.fixedValue) << c.kind;
    }
    // A token is treated more strictly than the kinds above: with 6 it is freed instead of set to
    // 0, while 5 is still accepted.
    const int token = make(Token, 1, 6);
    EXPECT_EQ(Item_FixError(token), kNone);
    EXPECT_TRUE(itemPool[token].isFree());
    const int goodToken = make(Token, 1, 5);
    EXPECT_EQ(Item_FixError(goodToken), goodToken);
}

TEST_F(ItemRules, RepairReplacesUnknownOptionsOfFixedAndUnwornKinds) {
    for (int kind : {int(FixedArmour), int(Ether3)}) {
        const int item = make(kind);
        Item_SetLevelLimit(item, 20);
        Item_SetOptionCount(item, 7);
        for (int slot = 0; slot < kItemOptionSlots; ++slot) {
            // Id 40 in slot 1 is the one unknown option; the ids in the other slots are valid and
            // must be left alone.
            Item_SetOptionData(item, slot, slot == 1 ? 40 : slot + 2);
            Item_SetOptionValue(item, slot, 900);
        }
        Item_FixError(item);
        EXPECT_LE(Item_GetOptionCount(item), kItemOptionSlots) << kind;
        for (int slot = 0; slot < Item_GetOptionCount(item); ++slot) {
            EXPECT_LT(Item_GetOptionData(item, slot), kItemOptionCount) << kind << " slot " << slot;
            // Slot 1 may get a new value along with its new id. The others keep 900, since these
            // kinds are not held to the cap that a rolled sword option gets.
            if (slot != 1) {
                EXPECT_EQ(Item_GetOptionValue(item, slot), 900) << "a valid option stays";
            }
        }
    }
}

TEST_F(ItemRules, RepairCapsRolledOptionValuesAndRenamesTheLegacyOption) {
    const int sword = make(Sword);
    Item_SetLevelLimit(sword, 20);
    Item_SetOptionCount(sword, 2);
    Item_SetOptionData(sword, 0, 0);
    Item_SetOptionValue(sword, 0, 1000);
    Item_SetOptionData(sword, 1, kNoOption);
    Item_FixError(sword);
    // The cap is the value the option roll itself gives at 110, so 1000 comes down to that.
    EXPECT_EQ(Item_GetOptionValue(sword, 0), ItemOpt_DecideValue(kNone, 0, 110, 110, 1));
    EXPECT_NE(Item_GetOptionData(sword, 1), kNoOption);
    // The empty slot is filled with a drawn option, which must not repeat id 0 from the first
    // slot.
    EXPECT_NE(Item_GetOptionData(sword, 1), 0);

    const int legacy = make(214);
    Item_SetOptionCount(legacy, 2);
    Item_SetOptionData(legacy, 0, 23);
    Item_SetOptionData(legacy, 1, 23);
    Item_FixError(legacy);
    // The change from 23 to 7 concerns the first slot alone; the same id in the second slot stays.
    EXPECT_EQ(Item_GetOptionData(legacy, 0), 7);
    EXPECT_EQ(Item_GetOptionData(legacy, 1), 23);
}

}  // namespace
}  // namespace item_test
