#pragma once

#include "game/data/column.h"

inline constexpr Table ActData{"ActData", 97, "actions"};
inline TextColumn<ActData> ActData_strName{"strName"};
inline Column<> ActData_nOrder{ActData, "nOrder", U8};
inline Column<> ActData_nAIType{ActData, "nAIType", U8};
inline Column<> ActData_nTargetType{ActData, "nTargetType", U8};
inline Column<> ActData_nAfterAction{ActData, "nAfterAction", U8};
inline Column<> ActData_nCondition{ActData, "nCondition", U8};
inline Column<> ActData_nDistance{ActData, "nDistance", U8};
inline Column<> ActData_nMaxLevel{ActData, "nMaxLevel", U8};
inline Column<> ActData_nPassive{ActData, "nPassive", U8};
inline Column<> ActData_nMagic{ActData, "nMagic", U8};
inline Column<> ActData_nSkill{ActData, "nSkill", U8};
inline Column<> ActData_nHidden{ActData, "nHidden", U8};
inline Column<> ActData_nEssence{ActData, "nEssence", U8};
inline Column<> ActData_nSound{ActData, "nSound", U8};
inline Column<> ActData_nIcon{ActData, "nIcon", U8};
inline Column<> ActData_nFrameIndex{ActData, "nFrameIndex", U8};
inline Column<> ActData_nCastType{ActData, "nCastType", U8};
inline Column<> ActData_nCastParam{ActData, "nCastParam", U8};
inline Column<> ActData_nBeginLevel{ActData, "nBeginLevel", U8};
inline Column<> ActData_nMana1{ActData, "nMana1", U8};
inline Column<> ActData_nMana2{ActData, "nMana2", U8};
inline Column<> ActData_nCoolTime{ActData, "nCoolTime", U8};
inline TextColumn<ActData> ActData_strDesc{"strDesc"};
inline Column<> ActData_nUnitIndex{ActData, "nUnitIndex", U8};
inline Column<> ActData_nUnitCount{ActData, "nUnitCount", U8};

inline constexpr Table ActUnit{"ActUnit", 179, "action_units"};
inline Column<> ActUnit_nActData{ActUnit, "nActData", U8};
inline TextColumn<ActUnit> ActUnit_strDesc{"strDesc"};
inline Column<> ActUnit_nType{ActUnit, "nType", U8};
inline Column<> ActUnit_nOption1{ActUnit, "nOption1", U8};
inline Column<> ActUnit_nOption2{ActUnit, "nOption2", U8};
inline TextColumn<ActUnit> ActUnit_strValueExp1{"strValueExp1"};
inline TextColumn<ActUnit> ActUnit_strValueExp2{"strValueExp2"};
