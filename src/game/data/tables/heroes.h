#pragma once

#include "game/data/column.h"

inline constexpr Table Class{"Class", 6, "classes"};
inline TextColumn<Class> Class_strName{"strName"};
inline Column<> Class_nHotfix{Class, "nHotfix", U8};
inline Column<> Class_nStatus1{Class, "nStatus1", U8};
inline Column<> Class_nStatus2{Class, "nStatus2", U8};
inline Column<> Class_nSkillIndex{Class, "nSkillIndex", U8};
inline Column<> Class_nSkillCount{Class, "nSkillCount", U8};
inline Column<> Class_nStatIndex{Class, "nStatIndex", U8};
inline Column<> Class_nStatCount{Class, "nStatCount", U8};
inline TextColumn<Class> Class_strDesc{"strDesc"};

inline constexpr Table ClassAct{"ClassAct", 12, "class_actions"};
inline Column<> ClassAct_nClass{ClassAct, "nClass", U8};
inline Column<> ClassAct_nActData{ClassAct, "nActData", U8};

inline constexpr Table ClassStat{"ClassStat", 1, "class_stats"};
inline Column<> ClassStat_nStatus{ClassStat, "nStatus", U8};

inline constexpr Table HeroN{"HeroN", 18, "named_heroes"};
inline Column<> HeroN_nClass{HeroN, "nClass", U8};
inline TextColumn<HeroN> HeroN_strName{"strName"};
inline Column<> HeroN_nStr{HeroN, "nStr", U8};
inline Column<> HeroN_nDex{HeroN, "nDex", U8};
inline Column<> HeroN_nVit{HeroN, "nVit", U8};
inline Column<> HeroN_nInt{HeroN, "nInt", U8};
inline Column<> HeroN_nMen{HeroN, "nMen", U8};
inline Column<> HeroN_nLuck{HeroN, "nLuck", U8};
inline Column<> HeroN_nSkillType{HeroN, "nSkillType", U8};
inline Column<> HeroN_nBonusSkill{HeroN, "nBonusSkill", U8};

inline constexpr Table Status{"Status", 35, "status"};
inline Column<> Status_nStatus{Status, "nStatus", U8};
inline Column<> Status_nAttribute{Status, "nAttribute", U8};
inline Column<> Status_nClass{Status, "nClass", U8};
inline Column<> Status_nCondition{Status, "nCondition", U8};
inline Column<> Status_nCalculate{Status, "nCalculate", U8};
inline Column<> Status_nOption{Status, "nOption", U8};
inline Column<> Status_nExpress{Status, "nExpress", U8};
inline Column<> Status_nFactor{Status, "nFactor", U8};
inline Column<> Status_nDefault{Status, "nDefault", U8};

inline constexpr Table StatusD{"StatusD", 9, "status_ranges"};
inline Column<> StatusD_nBeginStatus{StatusD, "nBeginStatus", U8};
inline TextColumn<StatusD> StatusD_strExpress{"strExpress"};
