/*
 * Declares the columns of the ActData and ActUnit tables, each tied to its table and, for number
 * columns, to a storage type. Number columns take their table as a constructor argument, text
 * columns as a template argument. The names and types describe stored data, so changing one here
 * without the data breaks the match.
 */
#pragma once

#include "game/data/column.h"

/* Constant because TextColumn needs the table at compile time. */
inline constexpr Table ActData{"ActData", 97, "actions"};
inline TextColumn<ActData> ActData_strName{"strName"};
inline Column<> ActData_nOrder{ActData, "nOrder", U4};
inline Column<> ActData_nAIType{ActData, "nAIType", U4};
inline Column<> ActData_nTargetType{ActData, "nTargetType", S8};
inline Column<> ActData_nAfterAction{ActData, "nAfterAction", S8};
inline Column<> ActData_nCondition{ActData, "nCondition", S8};
inline Column<> ActData_nDistance{ActData, "nDistance", S8};
inline Column<> ActData_nMaxLevel{ActData, "nMaxLevel", S8};
inline Column<> ActData_nPassive{ActData, "nPassive", U1};
inline Column<> ActData_nMagic{ActData, "nMagic", U1};
inline Column<> ActData_nSkill{ActData, "nSkill", U1};
inline Column<> ActData_nHidden{ActData, "nHidden", U1};
inline Column<> ActData_nEssence{ActData, "nEssence", U1};
inline Column<> ActData_nSound{ActData, "nSound", U8};
inline Column<> ActData_nIcon{ActData, "nIcon", S8};
inline Column<> ActData_nFrameIndex{ActData, "nFrameIndex", S8};
inline Column<> ActData_nCastType{ActData, "nCastType", S8};
inline Column<> ActData_nCastParam{ActData, "nCastParam", S8};
inline Column<> ActData_nBeginLevel{ActData, "nBeginLevel", S8};
inline Column<> ActData_nMana1{ActData, "nMana1", U8};
inline Column<> ActData_nMana2{ActData, "nMana2", U8};
inline Column<> ActData_nCoolTime{ActData, "nCoolTime", U16};
inline TextColumn<ActData> ActData_strDesc{"strDesc"};
/* An unsigned byte reaches 255, enough to number all 179 ActUnit rows; a signed one would stop at
   127. */
inline Column<> ActData_nUnitIndex{ActData, "nUnitIndex", U8};
inline Column<> ActData_nUnitCount{ActData, "nUnitCount", S8};

inline constexpr Table ActUnit{"ActUnit", 179, "action_units"};
inline Column<> ActUnit_nActData{ActUnit, "nActData", U8};
inline TextColumn<ActUnit> ActUnit_strDesc{"strDesc"};
inline Column<> ActUnit_nType{ActUnit, "nType", U8};
/* The two options differ in range: this one holds 0 to 65535, the next -128 to 127. */
inline Column<> ActUnit_nOption1{ActUnit, "nOption1", U16};
inline Column<> ActUnit_nOption2{ActUnit, "nOption2", S8};
inline TextColumn<ActUnit> ActUnit_strValueExp1{"strValueExp1"};
inline TextColumn<ActUnit> ActUnit_strValueExp2{"strValueExp2"};
