#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The ten items lying on the current map. When all ten places are taken, a new drop replaces the
// oldest, whose item is destroyed.

inline constexpr int kMapItemCount = 10;

/// An item on the map, one packed word; -1 is a free entry. With an item index from 128 on the word
/// is negative, so compare with -1 and read the fields unsigned.
namespace ItemMapEntry {
using Item = BitField<31, 24>;
using Column = BitField<23, 16>;
using Row = BitField<15, 8>;
using Height = BitField<7, 0>;
inline constexpr int kFree = -1;
int make(int item, int x, int y, int height);
inline int item(int entry) {
    return Item::get(static_cast<uint32_t>(entry));
}
inline int column(int entry) {
    return Column::get(static_cast<uint32_t>(entry));
}
inline int row(int entry) {
    return Row::get(static_cast<uint32_t>(entry));
}
inline int height(int entry) {
    return Height::get(static_cast<uint32_t>(entry));
}
}  // namespace ItemMapEntry

extern Pool<int, kMapItemCount> ItemMap_nInfo;
/// The game clock at each drop.
extern Pool<int, kMapItemCount> ItemMap_nTime;

void ItemMap_Init();
/// Frees every item on the map and every kept shop item of the pool.
void ItemMap_Clear();
/// Puts an item on a tile; the entry used. A tile that an NPC or an object holds passes the item
/// on to a free tile beside it, where a hero can pick it up.
int ItemMap_DropItem(int item, int x, int y);
/// Moves whatever lies on a tile that an NPC or an object has just taken to a free tile beside it.
void ItemMap_MoveOffHeldCell(int x, int y);
int ItemMap_GetCount(int x, int y);
/// Puts an item on the map at a character's tile.
void Char_DropItem(int row, int item);
/// 0 picked up (worn or stored), 1 refused, 2 no room.
int Char_PickItem(int row, int item);
/// Picks up everything on a tile; 1 when nothing was left behind.
int Char_PickItemAll(int row, int x, int y);
