/*
 * Checks how items come into being: ItemMan_Produce and its relatives allocate a pool record and
 * fill it by kind, and ProduceSave, luck boxes and killed monsters pass the result on to the bags
 * or the map. Much of this draws random numbers, so tests either seed the generator and compare,
 * or repeat the draw and check bounds that hold for any roll. Records come from one limited pool,
 * which is why loops give each item back and why some tests fill the pool on purpose.
 */
#include "game/item/item_creation.h"
#include "game/data/tables/drops.h"
#include "game/item/drops.h"
#include "item_fixture.h"

namespace item_test {
namespace {

using ItemCreation = ItemTest;

TEST_F(ItemCreation, MoneyCarriesItsAmountAndNoOptions) {
    const int coins = ItemMan_Produce(Money, 500, 10);
    ASSERT_NE(coins, kNone);
    EXPECT_EQ(Item_GetValue(coins), 500);
    EXPECT_EQ(Item_GetOptionCount(coins), 0);
}

TEST_F(ItemCreation, AnEtherStoneHasOneOptionInItsEtherSlot) {
    // The option is drawn at random, so one pass would prove little.
    for (int i = 0; i < 20; ++i) {
        const int stone = ItemMan_Produce(Ether3, 0, 1);
        ASSERT_NE(stone, kNone);
        EXPECT_EQ(Item_GetOptionCount(stone), 1);
        EXPECT_EQ(Item_GetEtherIndex(stone), 0);
        EXPECT_LT(Item_GetOptionData(stone, 0), kItemOptionCount);
        // The limit comes from the kind's catalogue row, not from the level 1 passed above.
        EXPECT_EQ(Item_GetLevelLimit(stone), 51);
        ItemMan_Dellocate(stone);
    }
}

TEST_F(ItemCreation, SomeKindsAreNeverMade) {
    EXPECT_EQ(ItemMan_Produce(Cloak, 0, 10), kNone);
    EXPECT_EQ(ItemMan_Produce(700, 0, 10), kNone);
    // The catalogue gives Unique a level limit of 30, so level 29 misses it by one.
    EXPECT_EQ(ItemMan_MakeUnique(29), kNone) << "no unique kind fits below its level";
    const int unique = ItemMan_MakeUnique(30);
    ASSERT_NE(unique, kNone);
    EXPECT_EQ(Item_GetItemData(unique), Unique);
    while (ItemMan_Allocate() != kNone) make(Sword);
    // The loop above has run until Allocate returned kNone, so no record is left to produce into.
    EXPECT_EQ(ItemMan_Produce(Sword, 2, 10), kNone);
}

TEST_F(ItemCreation, OptionsFillTheirCountWithoutGaps) {
    // A two-handed class has few options, and a large request may outnumber them.
    for (int n : {1, 3, 5, 9}) {
        // For equipment the second argument is the number of options wanted; 9 has to come back as
        // 5 at most.
        const int sword = ItemMan_Produce(Greatsword, n, 50);
        ASSERT_NE(sword, kNone);
        EXPECT_LE(Item_GetOptionCount(sword), 5);
        for (int slot = 0; slot < Item_GetOptionCount(sword); ++slot)
            EXPECT_NE(Item_GetOptionData(sword, slot), kNoOption) << n << " slot " << slot;
        ItemMan_Dellocate(sword);
    }
    const int potion = ItemMan_Produce(Potion, 3, 10);
    EXPECT_EQ(Item_GetOptionCount(potion), 0) << "a kind without candidates draws nothing";
    EXPECT_EQ(Item_GetValue(potion), 900);
}

TEST_F(ItemCreation, MadeItemsPassTheRepairUnchanged) {
    const int kinds[] = {Sword, LevelTenSword, Greatsword, Armour,       Unique,    214,      FixedArmour,
                         Money, Potion,        StatStone,  WeaponScroll, SkillBook, Satchel9, Satchel16,
                         319,   Ether3,        322,        Recipe,       LuckBox,   Material, 312};
    for (int seed = 1; seed <= 30; ++seed) {
        RandSeed(seed);
        for (int kind : kinds) {
            const int item = ItemMan_Produce(kind, seed % 6, 1 + seed * 3);
            ASSERT_NE(item, kNone) << kind;
            // A copy is taken because the repair writes to the pool record in place. Any
            // difference afterwards means that creation and repair disagree about what a valid
            // item is.
            const ItemRecord made = itemPool[item];
            EXPECT_EQ(Item_FixError(item), item) << kind;
            EXPECT_EQ(itemPool[item], made) << "kind " << kind << " seed " << seed;
            ItemMan_Dellocate(item);
        }
        // These take a hero class or a player row as their level.
        for (int kind : {int(Token), 313, 539}) {
            const int item = ItemMan_Produce(kind, 0, seed % 6);
            const ItemRecord made = itemPool[item];
            EXPECT_EQ(Item_FixError(item), item);
            EXPECT_EQ(itemPool[item], made) << kind;
            ItemMan_Dellocate(item);
        }
        const int equipment = ItemMan_MakeEquip(kNone, seed * 3, -1);
        // Random equipment may find no fitting kind, which is a valid result and is skipped.
        if (equipment != kNone) {
            const ItemRecord made = itemPool[equipment];
            Item_FixError(equipment);
            EXPECT_EQ(itemPool[equipment], made) << "random equipment, seed " << seed;
            ItemMan_Dellocate(equipment);
        }
    }
}

TEST_F(ItemCreation, ProduceSaveStoresStacksAndDropsWhatFindsNoRoom) {
    fitBags(10);
    ItemMan_ProduceSave(Money, 0, 0, 90);
    EXPECT_EQ(Inven_GetMoney(), 100);
    ItemMan_ProduceSave(Potion, 0, 1, 30);
    EXPECT_EQ(Inven_GetItemCount(Potion), 30);
    EXPECT_EQ(Inven_CheckEmptySlot(14, 0), 1);
    // Purse and potion stack leave 14 of the 16 slots, so 14 swords are stored and 2 fall on the
    // hero's tile at (5, 5).
    ItemMan_ProduceSave(Sword, 0, 1, 16);
    EXPECT_EQ(Inven_GetItemCount(Sword), 14);
    EXPECT_EQ(ItemMap_GetCount(5, 5), 2);
}

TEST_F(ItemCreation, ALuckBoxOpensEvenWithAFullPool) {
    fitBags();
    for (int seed = 1; seed <= 10; ++seed) {
        RandSeed(seed);
        const int box = make(LuckBox, 1, 0);
        Inven_nItem[0][1] = box;
        while (ItemMan_Allocate() != kNone) make(Sword);
        const int found = Item_OpenLuckBox(box);
        EXPECT_NE(found, kNone) << seed;
        EXPECT_EQ(Inven_GetItemCount(LuckBox), 0);
        // The pool is still full here and the bags hold indices into it, so both are cleared
        // together before fitBags builds them anew.
        ItemMan_Init();
        Inven_Init();
        fitBags();
    }
}

TEST_F(ItemCreation, MoneyFromMonsters) {
    EXPECT_EQ(Item_CalMoneyFromMon(0), 1);
    RandSeed(77);
    const int plain = Item_CalMoneyFromMon(100'000);
    Map_nID = 250;
    // The same seed repeats the same roll, which leaves the map as the one difference.
    RandSeed(77);
    EXPECT_EQ(Item_CalMoneyFromMon(100'000), plain / 10);
    EXPECT_GT(plain, 2999);
}

TEST_F(ItemCreation, TheLevelPenaltyGrowsWithTheGapAndStopsAtFifty) {
    // Two points for each level of the gap: 10 levels give 20, 30 levels would give 60 but stop at
    // 50, and a gap the other way costs nothing.
    EXPECT_EQ(Drop_LevelPenalty(30, 40), 20);
    EXPECT_EQ(Drop_LevelPenalty(30, 60), 50);
    EXPECT_EQ(Drop_LevelPenalty(40, 30), 0);
}

TEST_F(ItemCreation, DropsLandBesideTakenTiles) {
    int x = 0, y = 0;
    ItemMan_CheckDropLoc(10, 10, x, y, 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 10));
    Map_SetItem(10, 10);
    Map_SetItem(10, 9);
    ItemMan_CheckDropLoc(10, 10, x, y, 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 10)) << "the first free neighbour in row order";
}

TEST_F(ItemCreation, ALuckBoxDrawsFromEveryFittingKind) {
    // Far more than a hundred kinds fit; the late ones must be drawn too.
    int latest = -1;
    for (int seed = 1; seed <= 300; ++seed) {
        RandSeed(seed);
        const int found = Item_OpenLuckBox(make(LuckBox));
        // Money is kind 292 and would pass the limit of 150 by itself, so it must not count.
        if (found != kNone && !itemPool[found].isMoney()) latest = std::max(latest, Item_GetItemData(found));
        ItemMan_Init();
    }
    EXPECT_GT(latest, 150);
}

TEST_F(ItemCreation, AKilledMonsterDropsBesideItself) {
    ASSERT_TRUE(pack::loadTables({{DropGroup, 0, "nProbability", 10000}}));
    g_itemLinks.characterTile = [](int, int& x, int& y) { x = 12, y = 20; };
    g_itemLinks.characterLevel = [](int) { return 10; };
    g_itemLinks.characterAttribute = [](int, int attribute) { return attribute == 8 ? 5000 : 0; };
    ItemMan_Generate(7);
    ASSERT_EQ(ItemMap_GetCount(12, 20), 1);
    const int coins = ItemMapEntry::item(ItemMap_nInfo[0]);
    EXPECT_TRUE(itemPool[coins].isMoney());
    // 150 is 3 percent of the attribute value 5000 set above, the same rate as 3000 out of 100,000
    // in MoneyFromMonsters.
    EXPECT_GE(Item_GetValue(coins), 150);
    ItemMan_Generate(7);
    EXPECT_EQ(ItemMap_GetCount(12, 20), 1) << "the second drop lands beside the first";
    EXPECT_EQ(ItemMap_GetCount(12, 19), 1);
}

}  // namespace
}  // namespace item_test
