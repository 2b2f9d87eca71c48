/*
 * Lets the player lay items into a four-entry grid and turns them into the result of a matching
 * recipe. Mix_SetFromInven moves pieces from the cursor into Array_nList, and Mix_MakeItem then
 * searches the known recipes, builds or improves an item and empties the grid around it. The
 * recipe test leaves the first matched item in Mix_nParam1, which the improving recipe needs
 * straight afterwards. Failures come back as negative MixResult values, and the grid is cleared
 * only after success.
 */
#include "game/item/crafting.h"

#include "game/data/ids/items.h"
#include "game/data/tables/items.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/save/prefs.h"
#include "game/story/quests.h"
#include "game/ui/recipes.h"
#include "game/ui/widgets.h"
#include "runtime/random.h"

namespace {

// Recipes count money in thousands, since the count columns are only U8.
constexpr int kMoneyPerCount = 1000;

// The slot must be 0 to 3, as it indexes the array unchecked.
int materialOf(int recipe, int slot) {
    const Column<>* columns[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                 &MixInfo_nMaterial4};
    return (*columns[slot])[recipe];
}

int countOf(int recipe, int slot) {
    const Column<>* columns[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
    return (*columns[slot])[recipe];
}

/// The grid entry the carried pieces go to: a stack they fit on, else the first empty entry.
int gridEntryFor(int item) {
    int empty = kNone;
    for (int entry = 0; entry < kCraftingGridSize; ++entry) {
        const int held = Array_nList[entry];
        if (held == kNone) {
            // The first empty entry is only remembered here, because a later entry may hold a
            // stack that fits.
            if (empty == kNone) empty = entry;
            continue;
        }
        if (Item_GetItemData(held) == Item_GetItemData(item) && Item_Check_Cumulate(held) &&
            Item_GetCumCount(held) + Cursor_nCount <= kMaxStack)
            return entry;
    }
    return empty;
}

// A recipe item carries its recipe number as its value. Bags from kMaterialBag onwards are not
// searched.
bool recipeItemInBags(int recipe) {
    for (int bag = 0; bag < kMaterialBag; ++bag)
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot) {
            const int item = Inven_nItem[bag][slot];
            if (item != kNone && Item_GetItemData(item) == ItemId::Recipe && Item_GetValue(item) == recipe)
                return true;
        }
    return false;
}

// Four slots each claim a different one of four entries, so a match uses up the whole grid. Unused
// slots claim the empty entries, and a surplus item makes the recipe fail.
bool gridMatches(int recipe) {
    int used[kCraftingGridSize] = {};
    Mix_nParam1 = kNone;
    for (int slot = 0; slot < kCraftingGridSize; ++slot)
        if (!Mix_CheckMaterialAll(materialOf(recipe, slot), countOf(recipe, slot), used)) return false;
    return true;
}

// The lowest recipe number wins. A recipe counts as known when it is active or its recipe item is
// in the bags. Returning at once keeps Mix_nParam1 from the recipe that matched.
int findRecipe() {
    for (int recipe = 0; recipe < kRecipeCount; ++recipe) {
        if (!Recipe_GetActive(recipe) && !recipeItemInBags(recipe)) continue;
        if (gridMatches(recipe)) return recipe;
    }
    return kNone;
}

int kindBase(int item) {
    const int id = Item_GetItemData(item);
    const int kindLevel = ItemData_nLevelLimit[id];
    return ItemData_GetValue(id, kindLevel == 0 ? kMaxItemLevel : kindLevel);
}

// Rerolls value and level limit in place and returns the same item index. An item whose original
// value is already three times the base of its kind is refused before anything changes.
int improveEquipment(int item) {
    if (!Item_IsIndex(item)) return MixResult::NoRecipe;
    const int base = kindBase(item);
    if (Item_GetOriginalValue(item) >= 3 * base) return MixResult::CannotImprove;
    const int value = Item_GetValue(item);
    // A value of 100 gives the bounds 25 and 150, so the result can be worse than before. Outside
    // mode zero two rolls are averaged, which favours the middle.
    const int low = value / 4, high = value * 3 / 2;
    const bool modeZero = tSaveVariable[Pref::GameMode] == 0;
    Item_SetValue(item, modeZero ? Rand(low, high) : (Rand(low, high + 1) + Rand(low, high + 1)) / 2);
    if (Item_GetOriginalValue(item) >= 3 * base) Item_FixError(item);
    const int kindLevel = ItemData_nLevelLimit[Item_GetItemData(item)];
    const int level = kindLevel == 0 ? Item_GetLevelLimit(item) : kindLevel;
    // Level 20 rolls between 16 and 31, and the result is then capped at kMaxItemLevel.
    const int newLevel = Rand(level * 3 / 4 + 1, level * 3 / 2 + 1);
    Item_SetLevelLimit(item, newLevel > kMaxItemLevel ? kMaxItemLevel : newLevel);
    Item_SetChaos(item, 1);
    return item;
}

int makeResult(int recipe) {
    const int result = MixInfo_nResult[recipe];
    const int level = MixInfo_nLevel[recipe];
    const int item = ItemMan_Produce(result, 0, level < 1 ? 1 : level);
    if (item == kNone) return MixResult::NoRecipe;
    const int pieces = MixInfo_nResultCnt[recipe];
    if (pieces > 1 && Item_Check_Cumulate(item)) Item_SetCumCount(item, pieces);
    return item;
}

void placeResult(int result) {
    for (int entry = 0; entry < kCraftingGridSize; ++entry) {
        // The improving recipe returns an item that already lies in the grid, so that one must not
        // be freed with the other materials.
        if (Array_nList[entry] != result) ItemMan_Dellocate(Array_nList[entry]);
        Array_nList[entry] = kNone;
    }
    Array_nList[0] = result;
}

}  // namespace

int Mix_nParam1 = kNone;
int Mix_nResult = kNone;

int Mix_SetFromInven() {
    const int item = Cursor_GItem(Cursor_nInfo);
    if (item == kNone) return 0;
    const int entry = gridEntryFor(item);
    if (entry == kNone) return 0;
    const int moved = Item_Divide(item, Cursor_nCount);
    if (moved == kNone) return 0;
    // Getting the same index back means the whole item was taken, so its bag slot is cleared.
    // Otherwise bag and grid would both own it.
    if (moved == item && CursorWord::source(Cursor_nInfo) == CursorSource::Bag)
        Inven_SetItem(CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo), kNone);
    // Called before the merge below, which may free the moved item.
    Quest_OnEventDrop(moved);
    const int held = Array_nList[entry];
    if (held == kNone) {
        Array_nList[entry] = moved;
    } else {
        Item_SetCumCount(held, Item_GetCumCount(held) + Item_GetCumCount(moved));
        ItemMan_Dellocate(moved);
    }
    g_itemLinks.refreshDescription();
    return 1;
}

// Amounts must match exactly: a count of 2 accepts money worth 2000 or a stack of 2, not more.
// Items that do not stack ignore the size of the count, and an empty entry matches only a count of
// 0.
int Mix_CheckMaterial(int item, int material, int count) {
    if (item == kNone) return count == 0 ? 1 : 0;
    bool matches = false;
    if (material <= kItemDataCount) {
        if (count < 1 || Item_GetItemData(item) != material) return 0;
        if (itemPool[item].isMoney())
            matches = Item_GetValue(item) == count * kMoneyPerCount;
        else if (Item_Check_Cumulate(item))
            matches = Item_GetCumCount(item) == count;
        else
            matches = true;
    } else {
        matches = material == kAnyWearable && Item_Check_Equip(item);
    }
    if (matches && Mix_nParam1 == kNone) Mix_nParam1 = item;
    return matches ? 1 : 0;
}

int Mix_CheckMaterialAll(int material, int count, int* used) {
    for (int entry = 0; entry < kCraftingGridSize; ++entry) {
        // Skipping used entries stops one item from filling two slots. The array needs
        // kCraftingGridSize elements.
        if (used[entry] || !Mix_CheckMaterial(Array_nList[entry], material, count)) continue;
        used[entry] = 1;
        return 1;
    }
    return 0;
}

int Mix_MakeItem() {
    const int recipe = findRecipe();
    if (recipe == kNone) return MixResult::NoRecipe;
    const int result = MixInfo_nResult[recipe];
    // Checked before anything is made, so a refusal leaves the materials in the grid.
    if ((result == kChaosResult || result == ItemId::RewardSeal) && !g_itemLinks.connectedToServer())
        return MixResult::NeedsServer;
    const int made = result == kChaosResult ? improveEquipment(Mix_nParam1) : makeResult(recipe);
    if (made < 0) return made;
    placeResult(made);
    Mix_nResult = made;
    return made;
}
