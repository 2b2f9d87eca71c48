/*
 * Keeps the items lying on the current map as ten packed words, with the drop times in a parallel
 * pool. A drop chooses an entry, packs item, tile and height into it and sets the item flag of the
 * map cell; moving and picking up search the entries by tile. Char_PickItemAll and
 * ItemMap_MoveOffHeldCell give up at once on a cell without the flag, so the flag has to follow
 * the entries.
 */
#include "game/item/map_items.h"

#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/texts.h"
#include "game/item/drops.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"

namespace {

constexpr int kPickUpSound = 12;

enum PickResult : int { Picked = 0, Refused = 1, NoRoom = 2 };

// The first free entry wins. With none free, the strict comparison gives equal drop times to the
// lower entry: times 50, 40, 40 choose entry 1. The old item is destroyed here, so call this only
// when a new item is certain to be placed.
int freeOrOldestEntry() {
    int oldest = 0;
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        if (ItemMap_nInfo[entry] == ItemMapEntry::kFree) return entry;
        if (ItemMap_nTime[entry] < ItemMap_nTime[oldest]) oldest = entry;
    }
    ItemMan_Dellocate(ItemMapEntry::item(ItemMap_nInfo[oldest]));
    ItemMap_nInfo[oldest] = ItemMapEntry::kFree;
    return oldest;
}

bool liesOn(int entry, int x, int y) {
    const int word = ItemMap_nInfo[entry];
    // A free word is all ones and would decode as column 255, row 255, so it is ruled out before
    // the fields are compared.
    return word != ItemMapEntry::kFree && ItemMapEntry::column(word) == x && ItemMapEntry::row(word) == y;
}

/// An item rests on top of a cell that blocks movement, else on its ground.
int restingHeight(int x, int y) {
    return Map_IsBlocking(x, y) ? Map_GetSpriteTileHeight(x, y) : Map_GetTileHeight(x, y);
}

}  // namespace

Pool<int, kMapItemCount> ItemMap_nInfo = Pool<int, kMapItemCount>::filled(ItemMapEntry::kFree);
Pool<int, kMapItemCount> ItemMap_nTime;

// Item 200 at column 5, row 7, height 2 packs to 0xC8050702, which is negative as an int.
int ItemMapEntry::make(int item, int x, int y, int height) {
    uint32_t word = 0;
    Item::set(word, item);
    Column::set(word, x);
    Row::set(word, y);
    Height::set(word, height);
    return static_cast<int>(word);
}

void ItemMap_Init() {
    ItemMap_nInfo.fill(ItemMapEntry::kFree);
    ItemMap_nTime.fill(0);
}

void ItemMap_Clear() {
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        if (ItemMap_nInfo[entry] != ItemMapEntry::kFree)
            ItemMan_Dellocate(ItemMapEntry::item(ItemMap_nInfo[entry]));
        ItemMap_nInfo[entry] = ItemMapEntry::kFree;
    }
    for (int index = 0; index < kItemPoolSize; ++index)
        if (!itemPool[index].isFree() && itemPool[index].fix()) ItemMan_Dellocate(index);
}

int ItemMap_DropItem(int item, int x, int y) {
    // Checked before an entry is chosen, so that a bad index evicts nothing.
    if (!Item_IsIndex(item)) return kNone;
    if (ItemMap_IsHeldCell(x, y)) {
        int besideX = x, besideY = y;
        if (ItemMap_FindTileBeside(x, y, besideX, besideY)) {
            x = besideX;
            y = besideY;
        }
    }
    const int entry = freeOrOldestEntry();
    ItemMap_nInfo[entry] = ItemMapEntry::make(item, x, y, restingHeight(x, y));
    ItemMap_nTime[entry] = g_nCurrentTime;
    Map_SetItem(x, y);
    return entry;
}

void ItemMap_MoveOffHeldCell(int x, int y) {
    if (!Map_GetItem(x, y) || !ItemMap_IsHeldCell(x, y)) return;
    int toX = x, toY = y;
    if (!ItemMap_FindTileBeside(x, y, toX, toY)) return;
    const int height = restingHeight(toX, toY);
    // Each item on the tile moves, but its drop time stays, so a move does not make it younger
    // when the oldest is replaced.
    for (int entry = 0; entry < kMapItemCount; ++entry)
        if (liesOn(entry, x, y))
            ItemMap_nInfo[entry] =
                ItemMapEntry::make(ItemMapEntry::item(ItemMap_nInfo[entry]), toX, toY, height);
    Map_ResetItem(x, y);
    Map_SetItem(toX, toY);
}

int ItemMap_GetCount(int x, int y) {
    int count = 0;
    for (int entry = 0; entry < kMapItemCount; ++entry) count += liesOn(entry, x, y) ? 1 : 0;
    return count;
}

void Char_DropItem(int row, int item) {
    int x = 0, y = 0;
    g_itemLinks.characterTile(row, x, y);
    ItemMap_DropItem(item, x, y);
}

int Char_PickItem(int row, int item) {
    if (Inven_CheckOverflow(item) || itemPool[item].dataId() == ItemId::Bomb) return Refused;
    // Wearing comes first; the inventory is tried only when no slot took the item.
    if (g_itemLinks.wearInFreeSlot(row, item)) return Picked;
    return Inven_SaveItem(item) != InvenPos::kNone ? Picked : NoRoom;
}

int Char_PickItemAll(int row, int x, int y) {
    if (!Map_GetItem(x, y)) return 0;
    bool leftBehind = false;
    bool noRoom = false;
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        if (!liesOn(entry, x, y)) continue;
        const int item = ItemMapEntry::item(ItemMap_nInfo[entry]);
        const int result = Char_PickItem(row, item);
        if (result != Picked) {
            leftBehind = true;
            noRoom = noRoom || result == NoRoom;
            continue;
        }
        // The item lives on with its new holder, so the entry is freed without ItemMan_Dellocate.
        ItemMap_nInfo[entry] = ItemMapEntry::kFree;
        Gen_Remove(1, item);
        DoPlaySound(kPickUpSound);
    }
    if (!leftBehind) {
        Map_ResetItem(x, y);
        infomsgPool[kInfoBalloon].packed = -1;
        return 1;
    }
    // With one item stored and another without room, the tile keeps its flag, both messages appear
    // and the result is 0. If the items left were all refused, no message is shown.
    if (noRoom) {
        InfoMsg_Create(kInfoBalloon, InfoKind::kItems, MediaHandle{}, x, y, InfoAnchor::kTile);
        InfoMsg_Create(kInfoBand, InfoKind::kText, TextStr_strText[Text::NoRoom], kNone, kNone, kNone);
    }
    return 0;
}
