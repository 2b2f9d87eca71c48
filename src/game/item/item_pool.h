#pragma once

#include "game/item/item_record.h"
#include "runtime/pool.h"

// The names below the pool are used by screens that also include this header.
#include "game/item/held_item.h"
#include "game/item/item_creation.h"
#include "game/item/item_use.h"

inline constexpr int kItemPoolSize = 185;

/// Every item of the game; an item is passed around as its index here, kNone for no item.
extern Pool<ItemRecord, kItemPoolSize> itemPool;

/// True for an index of the pool, false for kNone or anything outside it.
bool Item_IsIndex(int index);

/// Frees every record.
void ItemMan_Init();
/// The lowest free index, or kNone when all are in use; the record is not changed.
int ItemMan_Allocate();
/// Frees a record; indices outside the pool are ignored.
void ItemMan_Dellocate(int index);
/// Frees the first n items of a list, skipping kNone and kept stock (fix flag).
void ItemMan_DellocateArr(const int* list, int n);
/// A new record with the same five words, or kNone.
int ItemMan_Copy(int index);
/// Records in use, for checks and tests.
int ItemMan_CountUsed();
