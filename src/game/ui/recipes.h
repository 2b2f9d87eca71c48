#pragma once

#include "runtime/media_handle.h"

// The party's recipe book (a bit per recipe), learning a recipe from a recipe item, the list of
// known recipes and the recipe text shown in descriptions.

/// Recipe numbers that the book and the recipe table hold.
inline constexpr int kRecipeFirst = 0;
inline constexpr int kRecipeLast = 54;

/// The last recipe text built.
extern MediaHandle Recipe_strDesc;

/// 1 when recipe n is known; 0 for a number outside the table.
int Recipe_GetActive(int n);
void Recipe_SetActive(int n);
/// Learns recipe n: needs the recipe book and an unknown recipe; 1 when learned.
int Recipe_Insert(int n);
/// The list widget holds the known recipes.
void Recipe_MakeArray();
/// Builds Recipe_strDesc for recipe n.
void Recipe_MakeDesc(int n);
/// Appends one material line to Recipe_strDesc; 0 when the count is below 1.
int Recipe_AddMaterial(int material, int count, int notFirst);

void Recipes_Reset();
