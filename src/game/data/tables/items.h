/*
 * Declares the item tables: classes, looks, kinds, descriptions, options and crafting recipes.
 * ItemData is the centre, since its row number is the item kind that ItemDesc, OptItem and MixInfo
 * store in U16 columns. Blank values keep unauthored rows from being taken for kind 0, which is a
 * real kind.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

inline constexpr Table ItemClass{"ItemClass", 27, "item_classes"};
inline TextColumn<ItemClass> ItemClass_strName{"strName"};
inline Column<> ItemClass_nImage{ItemClass, "nImage", U8, {.compiled = true}};
inline Column<> ItemClass_nCategory{ItemClass, "nCategory", U8, {.compiled = true}};
inline Column<> ItemClass_nWearSlot{ItemClass, "nWearSlot", U8, {.compiled = true}};
inline Column<> ItemClass_nCharacterClass{ItemClass, "nCharacterClass", U8, {.compiled = true}};
inline Column<> ItemClass_nAttribute{ItemClass, "nAttribute", S8, {.compiled = true}};
inline TextColumn<ItemClass> ItemClass_strExpress{"strExpress"};
inline Column<> ItemClass_nType{ItemClass, "nType", U8, {.compiled = true}};

// How worn gear looks on a hero: each look is a drawing laid over the hero figures
// (content/art/figures/looks/KEY.svg) and shows in one part slot (0 head, 1 body, 2 off hand,
// 3 main hand). Items name their look; pack draws it for every hero class that may wear them.
inline constexpr Table ItemLook{"ItemLook", 64, "item_looks"};
inline Column<> ItemLook_nPart{ItemLook, "nPart", U4, {.compiled = true}};

inline constexpr Table ItemData{"ItemData", 545, "items"};
inline TextColumn<ItemData> ItemData_strName{"strName"};
inline Column<> ItemData_nClass{ItemData, "nClass", S8, {.blank = kUnauthoredItemClass, .compiled = true}};
// Zero means the kind sets no level of its own. Crafting then takes the maximum item level for the
// base value and the item's own level limit for the new level.
inline Column<> ItemData_nLevelLimit{ItemData, "nLevelLimit", S8, {.compiled = true}};
inline Column<> ItemData_nType{ItemData, "nType", U8, {.compiled = true}};
inline Column<> ItemData_nVarVal{ItemData, "nVarVal", U1, {.compiled = true}};
inline Column<> ItemData_nImageIndex{ItemData, "nImageIndex", U8, {.compiled = true}};
inline Column<> ItemData_nPriceExp{ItemData, "nPriceExp", U1, {.compiled = true}};
inline Column<> ItemData_nPriceIndex{ItemData, "nPriceIndex", U16, {.compiled = true}};
// Holds a row of ItemLook, 0 to 63, or -1 for no look. The blank has to be -1 because 0 is a real
// look.
inline Column<> ItemData_nLook{ItemData, "nLook", S8, {.refersTo = &ItemLook, .blank = -1, .compiled = true}};

inline constexpr Table ItemDesc{"ItemDesc", 165, "item_descriptions"};
inline Column<> ItemDesc_nItemData{ItemDesc, "nItemData", U16};
inline TextColumn<ItemDesc> ItemDesc_strText{"strText"};

inline constexpr Table ItemOpt{"ItemOpt", 35, "item_options"};
inline TextColumn<ItemOpt> ItemOpt_strName{"strName"};
inline Column<> ItemOpt_nPercent{ItemOpt, "nPercent", U1};
inline Column<> ItemOpt_nType{ItemOpt, "nType", U2};
inline Column<> ItemOpt_nOption{ItemOpt, "nOption", S8};
inline Column<> ItemOpt_nCalculateType{ItemOpt, "nCalculateType", U4};

inline constexpr Table ItemSpec{"ItemSpec", 9, "option_effects"};
inline Column<> ItemSpec_nOption{ItemSpec, "nOption", U4};
inline Column<> ItemSpec_nAttribute{ItemSpec, "nAttribute", S8};
inline Column<> ItemSpec_nCalculateType{ItemSpec, "nCalculateType", U4};
inline Column<> ItemSpec_nValue{ItemSpec, "nValue", S8};

inline constexpr Table OptItem{"OptItem", 516, "fixed_options"};
// The blank is 0xFFFF, the largest U16, because a zero would tie an unauthored row to item kind 0.
inline Column<> OptItem_nItemData{OptItem, "nItemData", U16, {.blank = kNoItemKind}};
inline Column<> OptItem_nOptionID{OptItem, "nOptionID", U8};
inline Column<> OptItem_nMaxValue{OptItem, "nMaxValue", U16};
inline Column<> OptItem_nMinValue{OptItem, "nMinValue", U16};

// The row number is the recipe number, so the row count must agree with kRecipeCount, which bounds
// the recipe search.
inline constexpr Table MixInfo{"MixInfo", 55, "recipes"};
// Either an item kind or kChaosResult, 11000, which lies above the 545 kinds and improves the
// equipment put in.
inline Column<> MixInfo_nResult{MixInfo, "nResult", U16, {.compiled = true}};
// Either an item kind or kAnyWearable, 10000. Slots are read together with the count of the same
// number, so material 2 goes with count 2.
inline Column<> MixInfo_nMaterial1{MixInfo, "nMaterial1", U16};
inline Column<> MixInfo_nMaterial2{MixInfo, "nMaterial2", U16};
inline Column<> MixInfo_nMaterial3{MixInfo, "nMaterial3", U16};
inline Column<> MixInfo_nMaterial4{MixInfo, "nMaterial4", U16};
inline Column<> MixInfo_nResultCnt{MixInfo, "nResultCnt", U8};
// Zero marks an unused slot, which only an empty grid entry fills. For money the count is in
// thousands, so 3 asks for exactly 3000.
inline Column<> MixInfo_nCount1{MixInfo, "nCount1", U8};
inline Column<> MixInfo_nCount2{MixInfo, "nCount2", U8};
inline Column<> MixInfo_nCount3{MixInfo, "nCount3", U8};
inline Column<> MixInfo_nCount4{MixInfo, "nCount4", U8};
inline Column<> MixInfo_nLevel{MixInfo, "nLevel", U8};
