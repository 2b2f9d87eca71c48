/*
 * Decides what a character may wear and moves items between the bags, the equipment slots and the
 * avatar parts. Char_WearFromInven asks planWear which slots must be emptied, takes those items
 * off through Char_UnwearToInven and then calls putOn. Char_WearItem skips the plan and fills free
 * slots only. An equipped item touches three things that have to change together: the equipment
 * slot, the avatar part and the item's influence on the character.
 */
#include "game/character/equipment.h"

#include "game/character/attributes.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/message_box.h"

namespace {

constexpr int kCategoryOneHanded = 1;
constexpr int kCategoryTwoHanded = 2;
constexpr int kDualWieldClass = 3;
constexpr int kEquipmentScreen = 9;  // nGameSubState of the equipment page
constexpr int kBagsFullText = 62;
constexpr int kTouchToClose = 3;

CharRecord& rec(int row) {
    return charPool[row];
}

int worn(int row, int slot) {
    return rec(row).equipment[slot];
}

bool holdsTwoHanded(int row) {
    const int weapon = worn(row, Equip::kMainHand);
    return weapon != kNone && Item_GetCategory(weapon) == kCategoryTwoHanded;
}

// The layer follows the slot the item is worn in: a dual wielder's second blade is the off hand's.
void registerAvatarPart(int row, int item, int slot, bool useHeroIndex) {
    const int part = Parts_ItemToParts(slot);
    if (part < 0 || part >= kAvatarParts) return;
    const int heroClass = rec(row).heroClass;
    int heroIndex = useHeroIndex ? CharImg_GetHeroIndex(row) : heroClass;
    // Without a hero index the class stands in for it.
    if (heroIndex == kNone) heroIndex = heroClass;
    rec(row).avatarParts[part] =
        Parts_Register(Item_GetItemData(item), Item_GetClass(item), heroClass, heroIndex);
}

void putOn(int row, int item, int slot, bool useHeroIndex) {
    rec(row).equipment[slot] = item;
    registerAvatarPart(row, item, slot, useHeroIndex);
    // Applied with true here and taken back with false in Char_UnwearToInven, so the slot must be
    // emptied there before another item goes into it.
    Char_InfluenceFromItem(row, item, slot, true);
}

// Where a one-handed weapon of a dual wielder goes when the main hand is already taken.
int dualWieldSlot(int row) {
    if (nGameSubState == kEquipmentScreen) {
        const int chosen = CursorWord::slot(Cursor_nInfo);
        // Only a hand may be chosen; any other cursor slot falls back to the rule below.
        if (chosen == Equip::kMainHand || chosen == Equip::kOffHand) return chosen;
    }
    // The empty off hand is filled first; with both hands taken, the main hand's weapon is
    // replaced.
    return worn(row, Equip::kOffHand) == kNone ? Equip::kOffHand : Equip::kMainHand;
}

struct WearPlan {
    int slot;      // where the item goes
    int freed[2];  // slots to take off first, kNone for none
};

WearPlan planWear(int row, int item) {
    const int w = Item_GetWearSlot(item);
    const int category = Item_GetCategory(item);
    // A two-handed weapon needs both hands, and an off-hand item pushes out a two-handed weapon
    // although that sits in the other slot.
    if (category == kCategoryTwoHanded) return {w, {Equip::kMainHand, Equip::kOffHand}};
    if (w == Equip::kOffHand && holdsTwoHanded(row)) return {w, {Equip::kMainHand, kNone}};
    int slot = w;
    if (category == kCategoryOneHanded && rec(row).heroClass == kDualWieldClass &&
        worn(row, Equip::kMainHand) != kNone)
        slot = dualWieldSlot(row);
    // The target slot is listed even when it is empty, because Char_UnwearToInven returns at once
    // for an empty slot.
    return {slot, {slot, kNone}};
}

}  // namespace

bool Char_CheckItemWearable(int row, int item) {
    if (item == kNone || Item_GetWearSlot(item) == Equip::kNotWearable) return false;
    if (rec(row).level() < Item_GetLevelLimit(item)) return false;
    // The item's class value is a bit mask: class 3 may wear it when bit 3, worth 8, is set.
    return ((Item_GetCharacterClass(item) >> rec(row).heroClass) & 1) != 0;
}

bool Char_CheckWearState(int row, int item, int slot) {
    if (!Char_CheckItemWearable(row, item)) return false;
    if (slot == Equip::kOffHand) {
        // Nothing counts in the off hand beside a two-handed weapon. Otherwise a one-handed weapon
        // counts there too, although its own wear slot is another.
        if (holdsTwoHanded(row)) return false;
        return Item_GetCategory(item) == kCategoryOneHanded || Item_GetWearSlot(item) == Equip::kOffHand;
    }
    return slot == Item_GetWearSlot(item);
}

bool Char_WearItem(int row, int item, bool useHeroIndex) {
    if (!Char_CheckItemWearable(row, item)) return false;
    const int w = Item_GetWearSlot(item);
    if (Item_GetCategory(item) == kCategoryTwoHanded) {
        if (worn(row, Equip::kMainHand) != kNone || worn(row, Equip::kOffHand) != kNone) return false;
    } else if (w == Equip::kOffHand) {
        if (worn(row, Equip::kOffHand) != kNone) return false;
        // An off-hand item needs a weapon already in the main hand, so the weapon has to be put on
        // first.
        if (worn(row, Equip::kMainHand) == kNone || holdsTwoHanded(row)) return false;
    } else if (w < 0 || w >= Equip::kSlots || worn(row, w) != kNone) {
        return false;
    }
    putOn(row, item, w, useHeroIndex);
    return true;
}

bool Char_WearFromInven(int row, int bag, int slot) {
    const int item = Inven_nItem[bag][slot];
    if (item == kNone || !Char_CheckItemWearable(row, item)) return false;
    const WearPlan plan = planWear(row, item);
    const bool bothTaken =
        plan.freed[1] != kNone && worn(row, plan.freed[0]) != kNone && worn(row, plan.freed[1]) != kNone;
    // The cell the new item leaves takes back only one of the two hands' items, so the other needs
    // room elsewhere. This is asked before anything has changed.
    if (bothTaken && Inven_CheckEmptySlot(1, 0) == 0) {
        Msg_SetText(kBagsFullText, kTouchToClose);
        return false;
    }
    // Emptied first so that the first item taken off finds this cell free; a second one then goes
    // through Inven_SaveItem.
    Inven_nItem[bag][slot] = kNone;
    for (int freed : plan.freed)
        if (freed != kNone) Char_UnwearToInven(row, freed, bag, slot);
    putOn(row, item, plan.slot, true);
    return true;
}

void Char_UnwearToInven(int row, int equipSlot, int bag, int slot) {
    if (equipSlot < 0 || equipSlot >= Equip::kSlots) return;
    const int item = worn(row, equipSlot);
    if (item == kNone) return;
    // A bag or slot out of range counts like an occupied cell: the item is saved wherever there is
    // room and dropped only if that fails.
    if (Inven_nItem.contains(bag) && Inven_nItem[bag].contains(slot) && Inven_nItem[bag][slot] == kNone)
        Inven_nItem[bag][slot] = item;
    else if (Inven_SaveItem(item) == kNone)
        Char_DropItem(row, item);
    rec(row).equipment[equipSlot] = kNone;
    const int part = Parts_ItemToParts(equipSlot);
    if (part >= 0 && part < kAvatarParts) {
        // The registered part is deleted before its index is overwritten, as the index would be
        // lost afterwards.
        if (rec(row).avatarParts[part] != kNone) Parts_Delete(rec(row).avatarParts[part]);
        rec(row).avatarParts[part] = kNone;
    }
    Char_InfluenceFromItem(row, item, equipSlot, false);
}
