/*
 * Hands out records of one fixed array by index, where a record is free exactly while its data id
 * is kFreeItemData. There is no separate list of free places, so allocating scans from index 0 and
 * freeing just rewrites the record.
 */
#include "game/item/item_pool.h"

#include "game/item/item_use.h"

namespace {

// A zeroed record would count as in use, with data id 0, so the pool starts out filled with this
// one instead.
ItemRecord freeRecord() {
    ItemRecord item;
    for (int slot = 0; slot < kItemOptionSlots; ++slot) item.setOptionId(slot, kNoOption);
    item.setDataId(kFreeItemData);
    return item;
}

}  // namespace

Pool<ItemRecord, kItemPoolSize> itemPool = Pool<ItemRecord, kItemPoolSize>::filled(freeRecord());

bool Item_IsIndex(int index) {
    return index >= 0 && index < kItemPoolSize;
}

void ItemMan_Init() {
    for (int index = 0; index < kItemPoolSize; ++index) ItemMan_Dellocate(index);
    ItemEff_nInfo.fill(0);
    ItemEff_nInfo[ItemEffSlot::Word] = ItemEffWord::kNone;
}

// The index stays free until a data id is set: two calls in a row give the same index.
int ItemMan_Allocate() {
    for (int index = 0; index < kItemPoolSize; ++index)
        if (itemPool[index].isFree()) return index;
    return kNone;
}

void ItemMan_Dellocate(int index) {
    if (!Item_IsIndex(index)) return;
    ItemRecord& item = itemPool[index];
    item.head = 0;
    item.body = 0;
    // Option values stay; an empty id is what marks a slot unused.
    for (int slot = 0; slot < kItemOptionSlots; ++slot) item.setOptionId(slot, kNoOption);
    item.setDataId(kFreeItemData);
}

void ItemMan_DellocateArr(const int* list, int n) {
    for (int i = 0; i < n; ++i) {
        const int index = list[i];
        if (!Item_IsIndex(index) || itemPool[index].fix()) continue;
        ItemMan_Dellocate(index);
    }
}

int ItemMan_Copy(int index) {
    if (!Item_IsIndex(index)) return kNone;
    const int copy = ItemMan_Allocate();
    if (copy == kNone) return kNone;
    itemPool[copy] = itemPool[index];
    return copy;
}

int ItemMan_CountUsed() {
    int used = 0;
    for (const ItemRecord& item : itemPool) used += item.isFree() ? 0 : 1;
    return used;
}
