/*
 * Raises an item's enchant level with scrolls, fits ether stones into its options, and steps the
 * blinking of a lit bomb. Item_Enchant picks the path from the tool's item data and changes only
 * the target; the tool is not used up here. The blinking is separate and keeps its state in
 * gItemAni between calls.
 */
#include "game/item/enchanting.h"

#include "game/data/ids/items.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/shell/sound_cues.h"
#include "runtime/random.h"

namespace {

constexpr int kEnchantSucceeded = 3;
constexpr int kEnchantBroke = 2;
/// Enchanting below this level always succeeds.
constexpr int kSafeEnchantLevel = 5;
constexpr int kMinBlinkPeriod = 2;

int scrollBase(int id) {
    if (id == ItemId::WeaponScroll || id == ItemId::ArmourScroll) return 25;
    if (id == ItemId::GreatWeaponScroll || id == ItemId::GreatArmourScroll) return 35;
    return 0;
}

// An item holds one ether option. The first stone appends it and its index is remembered, so a
// later stone overwrites it and works even when all option slots are taken.
int fitEther(int target, int stone) {
    if (!Item_Check_Equip(target)) return 0;
    int slot = Item_GetEtherIndex(target);
    if (slot == kNoEtherSlot) {
        const int count = Item_GetOptionCount(target);
        if (count > kItemOptionSlots - 1) return 0;
        Item_SetOptionCount(target, count + 1);
        slot = count;
    }
    Item_SetOptionData(target, slot, Item_GetOptionData(stone, 0));
    Item_SetOptionValue(target, slot, Item_GetOptionValue(stone, 0));
    Item_SetEtherIndex(target, slot);
    return 1;
}

int enchantWithScroll(int target, int base) {
    if (!Item_Check_Weapon(target) && !Item_Check_Defense(target)) return 0;
    const int level = Item_GetEnchantLevel(target);
    if (level >= kMaxEnchantLevel) return 1;
    const int chance = level < kSafeEnchantLevel ? 100 : Item_GetEnchantRate(level, base);
    if (Rand(0, 100) < chance) {
        Item_SetValue(target, Item_EnchantedValue(Item_GetValue(target)));
        Item_SetEnchantLevel(target, level + 1);
        DoPlaySound(kEnchantSucceeded);
    } else {
        // The target survives a failed roll but loses every level gained before, not just one.
        Item_SetValue(target, Item_GetOriginalValue(target));
        Item_SetEnchantLevel(target, 0);
        DoPlaySound(kEnchantBroke);
    }
    return 1;
}

}  // namespace

BombBlink gItemAni;

// Integer division comes before the doubling: level 5 with base 25 gives 900 / 27 = 33, so 66;
// base 35 gives 1600 / 28 = 57, so 114, which is above 100.
int Item_GetEnchantRate(int level, int base) {
    const int sum = level + base;
    return sum * sum / (level * level + base / 10) * 2;
}

int Item_Enchant(int target, int tool) {
    if (!Item_IsIndex(target) || !Item_IsIndex(tool)) return 0;
    const int id = Item_GetItemData(tool);
    if (ItemData_IsEtherStone(id)) return fitEther(target, tool);
    const int base = scrollBase(id);
    return base == 0 ? 0 : enchantWithScroll(target, base);
}

void Item_ExplosiveSetAni(int counter, int period, int firstIcon, int secondIcon) {
    gItemAni = {period, counter, firstIcon, secondIcon};
}

int Item_ExplosiveAni() {
    BombBlink& blink = gItemAni;
    // With period 10, steps 0-4 show the first icon and 5-9 the second; then the period drops to
    // 9.
    if (blink.counter == blink.period) {
        blink.counter = 0;
        blink.period = blink.period - 1 < kMinBlinkPeriod ? kMinBlinkPeriod : blink.period - 1;
    }
    const int icon =
        blink.counter % (blink.period + 1) < blink.period / 2 ? blink.firstIcon : blink.secondIcon;
    ++blink.counter;
    return icon;
}
