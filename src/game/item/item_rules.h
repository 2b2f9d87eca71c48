#pragma once

#include "runtime/pool.h"

// The rules computed from an item record and the item tables: kind and class queries, values,
// prices, splitting, using up, names, icons and the repair of records from outside.

inline constexpr int kItemDataCount = 545;
inline constexpr int kItemOptionCount = 35;
inline constexpr int kItemClassCount = 27;
inline constexpr int kMaxStack = 50;
inline constexpr int kMaxItemLevel = 110;
inline constexpr int kMaxEnchantLevel = 30;

/// The item classes that the rules single out.
namespace ItemClassId {
enum Id : int { TwoHanded = 2, Cloak = 16, Material = 17, Token = 26 };
}

/// Bits of `ItemData_nType`.
namespace ItemKindFlag {
enum Id : int {
    Stacks = 0,
    UsedUp = 1,
    FixedOptions = 2,
    FixedValue = 3,
    Epic = 4,
    Unique = 5,
    Shop = 6,
    CashShop = 7
};
}
/// Bits of `ItemClass_nType`.
namespace ItemClassFlag {
enum Id : int { Sellable = 1, Wearable = 3, Weapon = 4, Armour = 5 };
}
/// Kinds of `ItemOpt_nType`.
namespace ItemOptionKind {
enum Id : int { Attribute = 0, Status = 1, NoValue = 2, Inert = 3 };
}

/// Classes on which each option may be rolled, bit k for class k.
extern const Pool<int, kItemOptionCount> ItemOpt_nClass;
/// Strength scale of each option in the value roll.
extern const Pool<int, kItemOptionCount> ItemOpt_nValue;

// Fields of the record; `index` is a pool index.
int Item_GetItemData(int index);
void Item_SetItemData(int index, int id);
void Item_SetChaos(int index, int on);
void Item_SetStall(int index, int on);
void Item_SetLevelLimit(int index, int level);
void Item_SetFix(int index, int on);
void Item_SetEnchantLevel(int index, int level);
void Item_SetCumCount(int index, int count);
int Item_GetLevelLimit(int index);
int Item_GetEnchantLevel(int index);
int Item_GetCumCount(int index);
int Item_GetValue(int index);
/// Writes the value or money amount, clamped to what the field and the kind allow.
void Item_SetValue(int index, int value);
int Item_GetOptionCount(int index);
void Item_SetOptionCount(int index, int count);
int Item_GetEtherIndex(int index);
void Item_SetEtherIndex(int index, int slot);
int Item_GetOptionData(int index, int slot);
void Item_SetOptionData(int index, int slot, int id);
int Item_GetOptionValue(int index, int slot);
void Item_SetOptionValue(int index, int slot, int value);
/// Puts an option into the last empty slot below the count, or adds to a slot holding the same id.
void Item_AddOption(int index, int id, int value);

// The kind and its class.
int Item_GetClass(int index);
int Item_GetCategory(int index);
int Item_GetWearSlot(int index);
int Item_GetCharacterClass(int index);
int Item_GetAttribute(int index);
int Item_Check_Cumulate(int index);
int Item_Check_Consume(int index);
int Item_Check_Option(int index);
int Item_Check_Epic(int index);
int Item_Check_Unique(int index);
int Item_Check_Buy(int index);
int Item_Check_Sell(int index);
int Item_Check_Equip(int index);
int Item_Check_Weapon(int index);
int Item_Check_Defense(int index);
int Item_GetPriceExp(int index);
int Item_GetPriceIndex(int index);
/// Kind queries by data id, for rules that have no record yet.
bool ItemData_HasFlag(int id, ItemKindFlag::Id flag);
bool ItemData_ClassHasFlag(int id, ItemClassFlag::Id flag);
int ItemData_GetClass(int id);
bool ItemData_IsEtherStone(int id);

// Values.
int ItemData_GetValue(int id, int level);
int ItemClass_GetValue(int itemClass, int level);
/// An option value; `etherId` counts only when it names an ether stone.
int ItemOpt_DecideValue(int etherId, int option, int level, int quality, int maximum);
/// The value before enchanting.
int Item_GetOriginalValue(int index);
/// The value after one more enchant level.
int Item_EnchantedValue(int value);
int Item_GetPrice(int index);
int Item_GetDealPrice(int index);

// Stacks.
int Item_CheckDivide(int index);
/// Splits n pieces (or n of the money) off: the new index, the same index, or kNone.
int Item_Divide(int index, int n);
/// Uses up one piece; the last one leaves the inventory and is freed.
void Item_Consume(int index);

/// Writes the display name into g_strCommon.
void Item_GetDisplayName(int index);
/// Repairs a record read from outside; the index, or kNone when the record was freed.
int Item_FixError(int index);
