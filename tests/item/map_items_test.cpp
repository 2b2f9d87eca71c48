/*
 * Checks how items lie on the map: where a drop lands, what a full map gives up, what a pick-up
 * takes or leaves behind, and what clearing frees. The tests drop items made by the shared
 * fixture, then look at the tile counts, the tile's item mark, the item pool and the bags, since
 * one drop or pick-up has to keep all of these in step.
 */
#include "game/shell/frame.h"
#include "game/world/info_messages.h"
#include "item_fixture.h"

namespace item_test {
namespace {

using MapItems = ItemTest;

// Each drop gets its own time, 1000 to 1009, so the first is clearly the oldest. The drops lie on
// different tiles, which shows that the limit holds for the whole map.
TEST_F(MapItems, TheEleventhDropDestroysTheOldest) {
    int first = kNone;
    for (int drop = 0; drop < 10; ++drop) {
        g_nCurrentTime = 1000 + drop;
        const int item = make(Sword);
        if (drop == 0) first = item;
        ItemMap_DropItem(item, drop, 3);
    }
    g_nCurrentTime = 5000;
    const int late = make(Armour);
    EXPECT_EQ(ItemMap_DropItem(late, 20, 20), 0);
    EXPECT_TRUE(itemPool[first].isFree());
    EXPECT_EQ(ItemMap_GetCount(20, 20), 1);
    EXPECT_EQ(ItemMap_GetCount(0, 3), 0);
}

// 184 is above 127, the top of a signed byte, and the packed word turns negative. A reader that
// carried the sign along would give 184 - 256 = -72.
TEST_F(MapItems, EntriesWithHighItemIndicesReadBackUnsigned) {
    const int entry = ItemMapEntry::make(184, 47, 46, 6);
    EXPECT_LT(entry, 0);
    EXPECT_NE(entry, ItemMapEntry::kFree);
    EXPECT_EQ(ItemMapEntry::item(entry), 184);
    EXPECT_EQ(ItemMapEntry::column(entry), 47);
    EXPECT_EQ(ItemMapEntry::row(entry), 46);
    EXPECT_EQ(ItemMapEntry::height(entry), 6);
}

TEST_F(MapItems, PickingUpATile) {
    fitBags(100);
    ItemMap_DropItem(make(Potion, 3), 5, 5);
    ItemMap_DropItem(make(Money, 1, 50), 5, 5);
    EXPECT_EQ(Char_PickItemAll(0, 5, 5), 1);
    EXPECT_FALSE(Map_GetItem(5, 5));
    EXPECT_EQ(Inven_GetMoney(), 150);
    EXPECT_EQ(Inven_GetItemCount(Potion), 3);
    EXPECT_EQ(ItemMap_GetCount(5, 5), 0);
}

// Slot 0 holds the money, already at its maximum, and slots 1 to 15 are filled with armour.
TEST_F(MapItems, WhatFindsNoRoomStaysOnTheTile) {
    fitBags(kMaxMoney);
    for (int slot = 1; slot < 16; ++slot) Inven_nItem[0][slot] = make(Armour);
    InfoMsg_Init();
    const int sword = make(Sword), coins = make(Money, 1, 5), bomb = make(532);
    const int material = make(Material, 2);
    for (int item : {sword, coins, bomb, material}) ItemMap_DropItem(item, 7, 8);
    // Here 1 does not mean that the item was taken, as the coins and the bomb still lie there
    // afterwards. Char_PickItemAll answers the other way round: 1 for a cleared tile, 0 when
    // something stays.
    EXPECT_EQ(Char_PickItem(0, coins), 1);
    EXPECT_EQ(Char_PickItem(0, bomb), 1);
    EXPECT_EQ(Char_PickItemAll(0, 7, 8), 0);
    EXPECT_EQ(ItemMap_GetCount(7, 8), 3) << "the material went to its own bag";
    EXPECT_TRUE(Map_GetItem(7, 8));
    EXPECT_TRUE(InfoMsg_InUse(kInfoBand)) << "the no-room notice";
    EXPECT_EQ(Inven_GetMoney(), kMaxMoney);
}

// Nobody can stand where an NPC or an object stands, so nothing may be left lying there.
TEST_F(MapItems, ADropOnACellThatAnNpcOrObjectHoldsLandsBesideIt) {
    struct Case {
        const char* holder;
        int type;
    } cases[] = {{"an NPC", MapObject::kNpc}, {"a sign", MapObject::kMapObject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        // Both resets are needed, or the holder and sword of the first case would still be there
        // in the second.
        MapGrid_Reset();
        ItemMap_Init();
        Map_SetObject(c.type, 3, 6, 6);
        ItemMap_DropItem(make(Sword), 6, 6);
        EXPECT_EQ(ItemMap_GetCount(6, 6), 0);
        EXPECT_FALSE(Map_GetItem(6, 6));
        EXPECT_EQ(ItemMap_GetCount(6, 5), 1) << "the first free neighbour in row order";
        EXPECT_TRUE(Map_GetItem(6, 5));
    }
    // A hero's own cell keeps what the hero drops: the hero stands on it and can take it back.
    Map_SetObject(MapObject::kCharacter, 0, 9, 9);
    ItemMap_DropItem(make(Armour), 9, 9);
    EXPECT_EQ(ItemMap_GetCount(9, 9), 1);
}

TEST_F(MapItems, AnNpcWalledInByOthersPassesTheDropToTheNearestOpenTile) {
    fitBags();
    Map_SetObject(MapObject::kNpc, 0, 6, 6);
    const int ring[][2] = {{6, 5}, {5, 6}, {7, 6}, {6, 7}};
    for (const auto& cell : ring) Map_SetObject(MapObject::kNpc, 1, cell[0], cell[1]);
    ItemMap_DropItem(make(Potion, 2), 6, 6);
    const int entry = ItemMap_nInfo[0];
    const int x = ItemMapEntry::column(entry), y = ItemMapEntry::row(entry);
    // All four direct neighbours are taken, so the nearest open tile is two steps away, such as
    // (8,6) or (7,7).
    EXPECT_EQ(std::abs(x - 6) + std::abs(y - 6), 2) << x << "," << y;
    EXPECT_EQ(Map_GetObject(x, y), kNone);
    EXPECT_EQ(Char_PickItemAll(0, x, y), 1);
    EXPECT_EQ(Inven_GetItemCount(Potion), 2);
}

// The carried potion was never dropped, so clearing the map must not touch it. The list begins
// with kNone to show that an empty entry does not stop the rest from being freed.
TEST_F(MapItems, ClearingTheMapFreesKeptStockToo) {
    const int lying = make(Sword), kept = make(Armour), carried = make(Potion);
    Item_SetFix(kept, 1);
    ItemMap_DropItem(lying, 1, 1);
    ItemMap_Clear();
    EXPECT_TRUE(itemPool[lying].isFree());
    EXPECT_TRUE(itemPool[kept].isFree());
    EXPECT_FALSE(itemPool[carried].isFree());
    const int list[] = {kNone, carried};
    ItemMan_DellocateArr(list, 2);
    EXPECT_TRUE(itemPool[carried].isFree());
}

}  // namespace
}  // namespace item_test
