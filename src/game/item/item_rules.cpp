/*
 * Answers questions about an item from its record and the item tables, and changes records within
 * the limits those tables set. A kind query reads the data id at a pool index, goes from it to the
 * kind's row and, where needed, on to the row of its class; a data id outside the table gives
 * class -1. Prices are computed afresh at each call. Item_FixError ties the rules together: it
 * checks a record step by step and either corrects it in place or frees it.
 */
#include "game/item/item_rules.h"

#include <cstdint>
#include <string>

#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/tables/items.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/save/prefs.h"
#include "game/ui/markup.h"
#include "game/world/formula.h"
#include "runtime/random.h"
#include "runtime/strings.h"

namespace {

// Both ends are included: classes(0, 4) is binary 11111, or 31.
constexpr int classes(int lo, int hi) {
    int mask = 0;
    for (int c = lo; c <= hi; ++c) mask |= 1 << c;
    return mask;
}
constexpr int cls(int c) {
    return 1 << c;
}

/// The row of Symbol_strText put between a name and its enchant level.
constexpr int kEnchantSymbol = 5;
constexpr int kMaxDealPrice = 100'000;

// There is no range check here, nor in the plain getters and setters built on it, so the index
// must already satisfy Item_IsIndex.
ItemRecord& record(int index) {
    return itemPool[index];
}

int kindOf(int index) {
    return itemPool[index].dataId();
}

bool gameModeZero() {
    return tSaveVariable[Pref::GameMode] == 0;
}

bool validData(int id) {
    return id >= 0 && id < kItemDataCount;
}

int classOf(int id) {
    return validData(id) ? ItemData_nClass[id] : -1;
}

int classColumn(const Column<>& column, int index) {
    const int itemClass = Item_GetClass(index);
    return itemClass >= 0 && itemClass < kItemClassCount ? column[itemClass] : 0;
}

bool isWeaponOrArmour(int index) {
    return Item_Check_Weapon(index) || Item_Check_Defense(index);
}

/// Options whose strength grows with the level as well as with the quality.
bool scalesWithLevel(int option) {
    return option == 7 || option == 8 || option == 12 || option == 13 || option == 16;
}

/// Keeps two significant digits of a price (one for two-digit prices).
int64_t roundPrice(int64_t price) {
    // For 12345 there are five digits, cut is 3, unit becomes 1000 and the result is 12000. For 87
    // the result is 80, and a single digit passes unchanged.
    int digits = 0;
    for (int64_t rest = price; rest > 0; rest /= 10) ++digits;
    const int cut = digits > 2 ? digits - 2 : (digits == 2 ? 1 : 0);
    int64_t unit = 1;
    for (int i = 0; i < cut; ++i) unit *= 10;
    return price / unit * unit;
}

// The level limit counts 10 higher for a unique kind and 20 higher for an epic one. In game mode
// 0, level 10 gives a base of 150000; selector 0 divides it to 750, and two options add 20 percent
// for 900. A selector other than 0, 1 or 2 leaves the base undivided.
int64_t formulaPrice(int index, int selector) {
    int64_t v = record(index).levelLimit();
    if (Item_Check_Unique(index))
        v += 10;
    else if (Item_Check_Epic(index))
        v += 20;
    int64_t base = gameModeZero() ? 2 * v * v * v * v + 5 * v * v * v + 1000 * v * v + 2000 * v + 5000
                                  : 10 * v * v * v + 200 * v * v + 400 * v + 600;
    if (selector == 0)
        base /= 200;
    else if (selector == 1)
        base /= 600;
    else if (selector == 2)
        base /= 1000;
    const int64_t price = roundPrice(base) * (100 + 10 * Item_GetOptionCount(index)) / 100;
    return price < 1 ? 1 : price;
}

bool slotHoldsOtherwhere(int index, int id, int except) {
    for (int slot = 0; slot < Item_GetOptionCount(index); ++slot)
        if (slot != except && Item_GetOptionData(index, slot) == id) return true;
    return false;
}

/// An option id the table knows; anything else (the empty mark included) must be replaced.
bool validOption(int id) {
    return id >= 0 && id < kItemOptionCount;
}

/// The ether slot's option is judged as a strong stone's; other slots as plain rolls.
int etherForSlot(int index, int slot) {
    return slot == Item_GetEtherIndex(index) ? ItemId::EtherStone4 : kNone;
}

// Draws until an id turns up that no other slot holds, so the new option is not a duplicate. The
// value is then rolled with the item's own level limit as both level and quality.
void replaceInvalidOption(int index, int slot) {
    int id = 0;
    do {
        id = Rand(0, 27);
    } while (slotHoldsOtherwhere(index, id, slot));
    const int level = Item_GetLevelLimit(index);
    Item_SetOptionData(index, slot, id);
    Item_SetOptionValue(index, slot, ItemOpt_DecideValue(etherForSlot(index, slot), id, level, level, 0));
}

void replaceInvalidOptions(int index) {
    for (int slot = 0; slot < Item_GetOptionCount(index); ++slot)
        if (!validOption(Item_GetOptionData(index, slot))) replaceInvalidOption(index, slot);
}

// Goes further than replaceInvalidOptions: a known option is also limited to the best roll at
// level 110. The last argument asks for the maximum instead of a random value, so the ceiling does
// not vary between repairs.
void capOptionValues(int index) {
    for (int slot = 0; slot < Item_GetOptionCount(index); ++slot) {
        const int id = Item_GetOptionData(index, slot);
        if (!validOption(id)) {
            replaceInvalidOption(index, slot);
            continue;
        }
        const int most = ItemOpt_DecideValue(etherForSlot(index, slot), id, kMaxItemLevel, kMaxItemLevel, 1);
        if (Item_GetOptionValue(index, slot) > most) Item_SetOptionValue(index, slot, most);
    }
}

/// The range a value of a kind that cannot be worn must lie in; false for kinds without one.
bool valueRangeOf(int id, int& most) {
    switch (id) {
    case ItemId::StatStone:
    case ItemId::RewardSeal:
    case ItemId::HeroBadge:
    case ItemId::ClassCharm:
    case ItemId::HeroBadgeBox:
    case ItemId::FallenHeroToken:
        most = 5;  // a hero class or a player row
        return true;
    case ItemId::SkillBook: most = 96; return true;
    case ItemId::Recipe: most = 54; return true;
    default: return false;
    }
}

/// Checks of a kind that cannot be worn; false when the record must be freed.
bool fixUnworn(int index) {
    const int id = kindOf(index);
    int most = 0;
    if (valueRangeOf(id, most)) {
        const int value = Item_GetValue(index);
        if (value < 0 || value > most) {
            if (id == ItemId::FallenHeroToken) return false;
            Item_SetValue(index, 0);
        }
    }
    // The count field has three bits and can hold 7, while the option words have room for 6.
    // Without this cap the next loop could read optionWords[3].
    if (Item_GetOptionCount(index) > kItemOptionSlots) Item_SetOptionCount(index, kItemOptionSlots);
    replaceInvalidOptions(index);
    return true;
}

// Replays the enchants one by one because each step rounds and gains at least 1. At enchant level
// 2 in game mode 0, 100 goes to 110 and then to 121.
void reapplyEnchant(int index, int original) {
    int value = original;
    for (int level = 0; level < Item_GetEnchantLevel(index); ++level) value = Item_EnchantedValue(value);
    Item_SetValue(index, value);
}

// Compares the value without its enchants against the kind's base. A chaos item may reach 3 times
// the base and keeps its enchant level when cut back; another item may reach 1.2 times and loses
// its enchants. With base 100 and no chaos, 120 stays and 121 becomes 100 at level 0.
void boundEnchantedValue(int index, int base) {
    int original = Item_GetOriginalValue(index);
    if (record(index).chaos()) {
        if (original <= 3 * base) return;
        original = 3 * base;
    } else {
        if (original <= base * 12 / 10) return;
        Item_SetEnchantLevel(index, 0);
        original = base;
    }
    reapplyEnchant(index, original);
}

// An ether option must sit in the last counted slot, or its mark is cleared. Six options need a
// valid mark: count 6 with ether index 5 stays, but count 6 with ether index 2 becomes count 5
// with index 7. The second cap depends on the mark, so the mark is settled first.
void fixEtherSlot(int index) {
    int count = Item_GetOptionCount(index);
    if (Item_GetEtherIndex(index) != kNoEtherSlot) {
        if (count > kItemOptionSlots) count = kItemOptionSlots;
        if (Item_GetEtherIndex(index) != count - 1) Item_SetEtherIndex(index, kNoEtherSlot);
    }
    if (Item_GetEtherIndex(index) == kNoEtherSlot && count > kItemOptionSlots - 1)
        count = kItemOptionSlots - 1;
    Item_SetOptionCount(index, count);
}

/// An old option of one unique kind that became another.
void renameLegacyOption(int index) {
    constexpr int kOldOption = 23, kNewOption = 7;
    for (int slot = 0; slot < Item_GetOptionCount(index); ++slot) {
        // Just the id of the first match outside the ether slot changes; its stored value is kept.
        if (slot == Item_GetEtherIndex(index) || Item_GetOptionData(index, slot) != kOldOption) continue;
        Item_SetOptionData(index, slot, kNewOption);
        return;
    }
}

}  // namespace

// The row number is the option id and the bit number is the class, so moving a row would change
// what the ids in saved records mean.
const Pool<int, kItemOptionCount> ItemOpt_nClass{
    classes(0, 10) | cls(18),
    classes(0, 4) | cls(11) | cls(13) | cls(16) | cls(18),
    cls(0) | cls(5) | cls(12) | cls(13) | cls(16) | cls(18),
    classes(0, 4) | cls(11) | cls(15) | cls(18),
    classes(0, 5) | cls(11) | cls(14) | cls(18),
    classes(0, 5) | cls(14) | cls(15) | cls(18),
    cls(0) | cls(5) | cls(6) | cls(9) | cls(12) | cls(18),
    classes(6, 11) | cls(15) | cls(18),
    cls(10) | cls(12) | cls(13) | cls(16) | cls(18),
    classes(6, 9) | cls(12) | cls(15) | cls(18),
    classes(6, 9) | cls(12) | cls(13) | cls(15) | cls(16) | cls(18),
    cls(10) | cls(14) | cls(18),
    classes(6, 10) | cls(14) | cls(18),
    cls(11) | cls(12) | cls(14) | cls(18),
    cls(11) | cls(16) | cls(18),
    cls(13) | cls(18),
    cls(13) | cls(15) | cls(16) | cls(18),
    classes(6, 9),
    classes(6, 9) | classes(13, 16) | cls(18),
    classes(0, 5) | cls(11) | cls(14) | cls(18),
    cls(10) | cls(18),
    classes(0, 16) | cls(18),
    classes(0, 16) | cls(18),
    classes(0, 16) | cls(18),
    classes(0, 16) | cls(18),
    classes(0, 16) | cls(18),
    classes(0, 16) | cls(18),
};

const Pool<int, kItemOptionCount> ItemOpt_nValue{12, 8,   8,  8, 4, 1,    8, 2700, 72, 6, 6,
                                                 6,  270, 72, 6, 9, 2700, 9, 9,    8,  4};

int Item_GetItemData(int index) {
    return kindOf(index);
}
void Item_SetItemData(int index, int id) {
    record(index).setDataId(id);
}
void Item_SetChaos(int index, int on) {
    record(index).setChaos(on != 0);
}
void Item_SetStall(int index, int on) {
    record(index).setStall(on != 0);
}
void Item_SetLevelLimit(int index, int level) {
    record(index).setLevelLimit(level);
}
void Item_SetFix(int index, int on) {
    record(index).setFix(on != 0);
}
void Item_SetEnchantLevel(int index, int level) {
    record(index).setEnchantLevel(level);
}
void Item_SetCumCount(int index, int count) {
    record(index).setStackCount(count);
}
int Item_GetLevelLimit(int index) {
    return record(index).levelLimit();
}
int Item_GetEnchantLevel(int index) {
    return record(index).enchantLevel();
}
int Item_GetCumCount(int index) {
    return record(index).stackCount();
}
int Item_GetValue(int index) {
    return record(index).value();
}

// Money fills the whole body word, so the limit of the 22-bit value field does not apply to it.
// For other items 5000000 is stored as 4194303, and the floor is 1 for weapons and armour and 0
// for the rest.
void Item_SetValue(int index, int value) {
    ItemRecord& item = record(index);
    if (item.isMoney()) {
        item.setRawValue(value < 0 ? 0 : value);
        return;
    }
    if (value > kMaxItemValue)
        value = kMaxItemValue;
    else if (value < 1 && isWeaponOrArmour(index))
        value = 1;
    else if (value < 0)
        value = 0;
    item.setRawValue(value);
}

int Item_GetOptionCount(int index) {
    return record(index).optionCount();
}
void Item_SetOptionCount(int index, int count) {
    record(index).setOptionCount(count);
}
int Item_GetEtherIndex(int index) {
    return record(index).etherIndex();
}
void Item_SetEtherIndex(int index, int slot) {
    record(index).setEtherIndex(slot);
}
int Item_GetOptionData(int index, int slot) {
    return record(index).optionId(slot);
}
void Item_SetOptionData(int index, int slot, int id) {
    record(index).setOptionId(slot, id);
}
int Item_GetOptionValue(int index, int slot) {
    return record(index).optionValue(slot);
}
void Item_SetOptionValue(int index, int slot, int value) {
    record(index).setOptionValue(slot, value);
}

// The scan goes on past an empty slot because a later one may already hold the id, and that one
// wins. With ids 63, 4, 63 and a count of 3, option 4 adds to slot 1 and option 9 fills slot 2. If
// no slot fits, the item stays unchanged.
void Item_AddOption(int index, int id, int value) {
    int target = kNone;
    for (int slot = 0; slot < Item_GetOptionCount(index); ++slot) {
        const int held = Item_GetOptionData(index, slot);
        if (held == kNoOption) target = slot;
        if (held == id) {
            target = slot;
            value += Item_GetOptionValue(index, slot);
            break;
        }
    }
    if (target == kNone) return;
    Item_SetOptionData(index, target, id);
    Item_SetOptionValue(index, target, value);
}

int Item_GetClass(int index) {
    return classOf(kindOf(index));
}
int Item_GetCategory(int index) {
    return classColumn(ItemClass_nCategory, index);
}
int Item_GetWearSlot(int index) {
    return classColumn(ItemClass_nWearSlot, index);
}
int Item_GetCharacterClass(int index) {
    return classColumn(ItemClass_nCharacterClass, index);
}
int Item_GetAttribute(int index) {
    return classColumn(ItemClass_nAttribute, index);
}

bool ItemData_HasFlag(int id, ItemKindFlag::Id flag) {
    return validData(id) && (ItemData_nType[id] >> flag & 1) != 0;
}
bool ItemData_ClassHasFlag(int id, ItemClassFlag::Id flag) {
    const int itemClass = classOf(id);
    return itemClass >= 0 && itemClass < kItemClassCount && (ItemClass_nType[itemClass] >> flag & 1) != 0;
}
int ItemData_GetClass(int id) {
    return classOf(id);
}
bool ItemData_IsEtherStone(int id) {
    return id >= ItemId::EtherStone1 && id <= ItemId::EtherStone4;
}

int Item_Check_Cumulate(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::Stacks);
}
int Item_Check_Consume(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::UsedUp);
}
int Item_Check_Option(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::FixedOptions);
}
int Item_Check_Epic(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::Epic);
}
int Item_Check_Unique(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::Unique);
}
int Item_Check_Buy(int index) {
    return ItemData_HasFlag(kindOf(index), ItemKindFlag::Shop);
}
int Item_Check_Sell(int index) {
    return ItemData_ClassHasFlag(kindOf(index), ItemClassFlag::Sellable);
}
int Item_Check_Equip(int index) {
    return ItemData_ClassHasFlag(kindOf(index), ItemClassFlag::Wearable);
}
int Item_Check_Weapon(int index) {
    return ItemData_ClassHasFlag(kindOf(index), ItemClassFlag::Weapon);
}
int Item_Check_Defense(int index) {
    return ItemData_ClassHasFlag(kindOf(index), ItemClassFlag::Armour);
}
int Item_GetPriceExp(int index) {
    return validData(kindOf(index)) ? ItemData_nPriceExp[kindOf(index)] : 0;
}
int Item_GetPriceIndex(int index) {
    return validData(kindOf(index)) ? ItemData_nPriceIndex[kindOf(index)] : 0;
}

// Unique is tested first, so a kind with both flags gains 10 levels and not 20. An epic kind at
// level 50 is valued as level 70.
int ItemData_GetValue(int id, int level) {
    if (ItemData_HasFlag(id, ItemKindFlag::Unique))
        level += 10;
    else if (ItemData_HasFlag(id, ItemKindFlag::Epic))
        level += 20;
    return ItemClass_GetValue(classOf(id), level);
}

int ItemClass_GetValue(int itemClass, int level) {
    if (itemClass < 0 || itemClass >= kItemClassCount) return 0;
    return Cal_GetValue(ItemClass_strExpress[itemClass], level, 0);
}

// Level and quality count as 100 at most. For an Attribute option with scale 12 at quality 100,
// base is 10 * 100 + 100 = 1100 and the value 12 * 1100 / 800 = 16, which an ether stone halves to
// 8. One that scales with the level, with scale 2700 at level and quality 100, has base 11 * 21 =
// 231 and the value 779.
int ItemOpt_DecideValue(int etherId, int option, int level, int quality, int maximum) {
    if (!validOption(option)) return 1;
    level = level > 100 ? 100 : level;
    quality = quality > 100 ? 100 : quality;
    const bool ether = ItemData_IsEtherStone(etherId);
    const int kind = ItemOpt_nType[option];
    if (kind == ItemOptionKind::NoValue) return 0;
    int value = 0;
    if (kind == ItemOptionKind::Status && ether) {
        // A request for the maximum sets r to 0, which passes the test of stones 2, 3 and 4 and
        // gives 2; stone 1 has no such test and gives 1.
        const int r = maximum ? 0 : Rand(0, 100);
        const bool strong = (etherId == ItemId::EtherStone2 && r < 10) ||
                            (etherId == ItemId::EtherStone3 && r < 30) ||
                            (etherId == ItemId::EtherStone4 && r < 60);
        return strong ? 2 : 1;
    }
    if (kind == ItemOptionKind::Status) {
        value = maximum ? level / 33 + 1 : Rand(1, level / 33 + 2);
    } else {
        const int base =
            scalesWithLevel(option) ? (quality / 10 + 1) * (level / 5 + 1) : (quality / 10) * 100 + 100;
        value = ItemOpt_nValue[option] * base / 800;
    }
    if (ether) value /= 2;
    return value < 1 ? 1 : value;
}

// Undoes Item_EnchantedValue once per enchant level. In game mode 0 a value 10q + r became 11q + r
// with r below 10, so dividing by 11 finds q again: 119 rose by 11 to 130, and 130 / 11 is 11. In
// other modes 20 and 21 play these parts.
int Item_GetOriginalValue(int index) {
    int value = Item_GetValue(index);
    const int divisor = gameModeZero() ? 11 : 21;
    for (int level = 0; level < Item_GetEnchantLevel(index); ++level) {
        const int step = value / divisor;
        value -= step > 1 ? step : 1;
    }
    return value < 1 ? 1 : value;
}

int Item_EnchantedValue(int value) {
    const int step = value / (gameModeZero() ? 10 : 20);
    return value + (step > 1 ? step : 1);
}

// When Item_GetPriceExp is nonzero, the price index selects the divisor in formulaPrice; otherwise
// it is the price itself. The stall flag doubles either one.
int Item_GetPrice(int index) {
    if (!Item_IsIndex(index)) return 0;
    const int selector = Item_GetPriceIndex(index);
    int64_t price = Item_GetPriceExp(index) ? formulaPrice(index, selector) : selector;
    if (record(index).stall()) price *= 2;
    return static_cast<int>(price);
}

// A price of 1100 gives 200. The price is widened before doubling so that the product cannot
// overflow, and a price of 0 still yields 1.
int Item_GetDealPrice(int index) {
    const int64_t price = static_cast<int64_t>(Item_GetPrice(index)) * 2 / 11;
    return static_cast<int>(price < 1 ? 1 : (price > kMaxDealPrice ? kMaxDealPrice : price));
}

int Item_CheckDivide(int index) {
    if (!Item_IsIndex(index)) return 0;
    return record(index).isMoney() || (Item_Check_Cumulate(index) && Item_GetCumCount(index) > 1);
}

// Taking a whole stack returns the same index, while taking all the money makes a new record and
// leaves the source at 0. From a stack of 10 with n 3, the copy gets 3 and the source keeps 7. The
// copy comes first, so a full pool returns kNone with the source untouched.
int Item_Divide(int index, int n) {
    if (n < 1 || !Item_IsIndex(index)) return kNone;
    ItemRecord& source = record(index);
    if (source.isMoney()) {
        const int copy = ItemMan_Copy(index);
        if (copy == kNone) return kNone;
        const int taken = n < source.value() ? n : source.value();
        itemPool[copy].setRawValue(taken);
        source.setRawValue(source.value() - taken);
        return copy;
    }
    if (!Item_Check_Cumulate(index) || source.stackCount() <= n) return index;
    const int copy = ItemMan_Copy(index);
    if (copy == kNone) return kNone;
    itemPool[copy].setStackCount(n);
    source.setStackCount(source.stackCount() - n);
    return copy;
}

void Item_Consume(int index) {
    if (!Item_IsIndex(index) || !Item_Check_Consume(index)) return;
    if (Item_Check_Cumulate(index) && Item_GetCumCount(index) > 1) {
        Item_SetCumCount(index, Item_GetCumCount(index) - 1);
        return;
    }
    // The inventory lets go before the record is freed, because a freed index can be handed out
    // again.
    Inven_Remove(index);
    ItemMan_Dellocate(index);
}

// g_strCommon is a shared buffer, so the name must be used or copied before another text is
// written there. An unknown data id gives an empty base name.
void Item_GetDisplayName(int index) {
    if (record(index).isMoney()) {
        MakeStr1(g_strCommon, WV_CONST_STRING[Phrase::MoneyAmount], Item_GetValue(index));
        return;
    }
    const int id = kindOf(index);
    std::string name(validData(id) ? MediaText(ItemData_strName[id]) : std::string_view{});
    if (Item_GetEnchantLevel(index) >= 1) {
        name += MediaText(Symbol_strText[kEnchantSymbol]);
        name += std::to_string(Item_GetEnchantLevel(index));
    }
    StrCpy2(g_strCommon, name.c_str());
}

int Item_FixError(int index) {
    if (!Item_IsIndex(index)) return kNone;
    const int id = kindOf(index);
    if (!validData(id)) {
        ItemMan_Dellocate(index);
        return kNone;
    }
    if (!Item_Check_Equip(index)) {
        if (fixUnworn(index)) return index;
        ItemMan_Dellocate(index);
        return kNone;
    }
    if (Item_GetLevelLimit(index) > kMaxItemLevel) Item_SetLevelLimit(index, kMaxItemLevel);
    const int kindLevel = ItemData_nLevelLimit[id];
    // A kind whose table level is 0 is measured at level 110, so its base is not that of level 0.
    const int base = ItemData_GetValue(id, kindLevel == 0 ? kMaxItemLevel : kindLevel);
    if (Item_GetEnchantLevel(index) > kMaxEnchantLevel) {
        Item_SetEnchantLevel(index, 0);
        Item_SetValue(index, base);
    } else if (isWeaponOrArmour(index)) {
        boundEnchantedValue(index, base);
    }
    // This has to come before the option passes: it brings the count down to 6 or less, which
    // keeps them inside the option words, and it settles the ether index that decides how each
    // slot is judged.
    fixEtherSlot(index);
    if (id == ItemId::LegacyOptionUnique) renameLegacyOption(index);
    if (Item_Check_Option(index))
        replaceInvalidOptions(index);
    else
        capOptionValues(index);
    return index;
}
