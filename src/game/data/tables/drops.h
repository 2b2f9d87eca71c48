/*
 * Declares the item drop tables as typed columns with fixed row counts. The drop code rolls
 * against DropGroup and searches DropMon by item and monster.
 */
#pragma once

#include "game/data/column.h"

inline constexpr Table Drop{"Drop", 24, "common_drops"};
inline Column<> Drop_nItemData{Drop, "nItemData", U16};
inline Column<> Drop_nProbability{Drop, "nProbability", U8};
inline Column<> Drop_nLevelLimit{Drop, "nLevelLimit", U8};

/* Row numbers are the values of DropGroupId, so the five rows stay in the order money,
   miscellaneous, equipment, unique, special. A probability is out of 10,000. */
inline constexpr Table DropGroup{"DropGroup", 5, "drop_groups"};
inline Column<> DropGroup_nProbability{DropGroup, "nProbability", U16};

inline constexpr Table DropMon{"DropMon", 306, "monster_drops"};
inline Column<> DropMon_nItemData{DropMon, "nItemData", U16};
inline Column<> DropMon_nMonster{DropMon, "nMonster", U8};
inline Column<> DropMon_nProb{DropMon, "nProb", S8, {.compiled = true}};

inline constexpr Table DropEvt{"DropEvt", 125, "object_drops"};
inline Column<> DropEvt_nObjectType{DropEvt, "nObjectType", U1};
inline Column<> DropEvt_nObject{DropEvt, "nObject", U8};
inline Column<> DropEvt_nType{DropEvt, "nType", U4};
inline Column<> DropEvt_nOption{DropEvt, "nOption", U16};
inline Column<> DropEvt_nLevelLimit{DropEvt, "nLevelLimit", U8};
inline Column<> DropEvt_nProb{DropEvt, "nProb", U16};
