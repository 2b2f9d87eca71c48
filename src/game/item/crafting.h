#pragma once

// Crafting: up to four entries of the crafting grid (the list widget's first four entries) are
// matched against the material slots of the recipes.

inline constexpr int kCraftingGridSize = 4;
inline constexpr int kRecipeCount = 55;
/// A material slot that any wearable item fills.
inline constexpr int kAnyWearable = 10000;
/// The recipe result that improves the equipment put in instead of making something.
inline constexpr int kChaosResult = 11000;

/// Results of Mix_MakeItem that are not an item.
namespace MixResult {
enum Id : int { NoRecipe = -1, NeedsServer = -2, CannotImprove = -3 };
}

/// The first grid item that matched a material slot in the current recipe test.
extern int Mix_nParam1;
/// The item crafted in the current visit of the crafting service, -1 none.
extern int Mix_nResult;

/// Moves Cursor_nCount pieces of the item at the cursor into the grid; 1, or 0 when nothing fits.
int Mix_SetFromInven();
int Mix_CheckMaterial(int item, int material, int count);
/// 1 when an entry not yet matched fills the slot; it is then marked in `used`.
int Mix_CheckMaterialAll(int material, int count, int* used);
/// The result placed in grid entry 0, or a MixResult.
int Mix_MakeItem();
