#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The party's shared inventory: five bags of sixteen slots, each bag usable while a bag item is
// fitted for it. Bag 0 slot 0 always holds the money item.

inline constexpr int kBagCount = 5;
inline constexpr int kBagSlots = 16;
/// Materials and quest items live in this bag only, and nothing else does.
inline constexpr int kMaterialBag = 4;
inline constexpr int kMaxMoney = 2'147'483'647;

/// A bag and slot packed into one word; -1 is no position. Positions are built from -1, so every
/// bit outside the two fields is set: compare with -1, never test for a negative value.
namespace InvenPos {
using Bag = BitField<15, 9>;
using Slot = BitField<7, 0>;
inline constexpr int kNone = -1;
/// Bag 0 slot 0, where the money lives; it alone is built from 0.
inline constexpr int kMoney = 0;
int make(int bag, int slot);
inline int bag(int pos) {
    return Bag::get(static_cast<uint32_t>(pos));
}
inline int slot(int pos) {
    return Slot::get(static_cast<uint32_t>(pos));
}
}  // namespace InvenPos

/// Item indices of every slot, kNone when empty.
extern Pool<Pool<int, kBagSlots>, kBagCount> Inven_nItem;
/// The bag item fitted for each bag, kNone when the bag is missing.
extern Pool<int, kBagCount> Bag_nItem;

void Inven_Init();
int Bag_GetItem(int bag);
int Bag_GetEmptySlot();
/// Usable slots of a bag: 0 without a bag item, never more than the slots a bag has.
int Get_BagMaxSize(int bag);
int Bag_IsEmpty(int bag);
void Bag_Clear(int bag);
/// 1 when n slots are free in the material bag (kind 1) or in the other bags (any other kind).
int Inven_CheckEmptySlot(int n, int kind);
int Inven_FindSlotForSave(int item);
int Inven_CheckSave(int item, int n);
/// Writes a slot; emptying it also clears every shortcut that referred to the item.
void Inven_SetItem(int bag, int slot, int item);
/// Puts an item into a slot; what is left over (or taken out in exchange), or kNone.
int Inven_SaveDirect(int item, int bag, int slot);
/// Stores an item where it fits; its position, or -1 when there is no room.
int Inven_SaveItem(int item);
int Inven_GetCursorInfo(int item);
/// Frees the item in a slot; the money slot keeps its item at amount 0. -1 for an empty slot.
int Inven_RemoveDirect(int bag, int slot);
/// Takes an item out of its slot without freeing it; 1, or 0 when it is not in the bags.
int Inven_Remove(int item);
/// Removes n pieces of a kind (all for n = -1); the pieces removed.
int Inven_RemoveItem(int id, int n);
int Inven_GetItemCount(int id);
int Inven_FindItem(int id);
int Inven_FindItemByVal(int id, int value);
int Inven_GetMoney();
void Inven_AddMoney(int delta);
/// 1 when picking up the item would take the party's money out of 1 to the largest amount.
int Inven_CheckOverflow(int item);
int Inven_CheckOverflow2(int amount);
int Inven_GetWidth();
int Inven_GetHeight();
/// Visits every item in the bags (the bag items not included).
template <class F>
void Inven_ForEach(F&& visit) {
    for (int bag = 0; bag < kBagCount; ++bag)
        for (int slot = 0; slot < kBagSlots; ++slot)
            if (Inven_nItem[bag][slot] != kNone) visit(bag, slot, Inven_nItem[bag][slot]);
}
