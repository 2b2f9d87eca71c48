/*
 * Declares the tables of the hero classes, the ready-made named heroes and the status values shown
 * for them. Class rows carry index and count columns, while the smaller tables point back through
 * class and status numbers. The column types bound what may be authored: a U4 holds 0 to 15 and an
 * S8 holds -128 to 127.
 */
#pragma once

#include "game/data/column.h"

inline constexpr Table Class{"Class", 6, "classes"};
inline TextColumn<Class> Class_strName{"strName"};
inline Column<> Class_nHotfix{Class, "nHotfix", U8};
inline Column<> Class_nStatus1{Class, "nStatus1", U4};
inline Column<> Class_nStatus2{Class, "nStatus2", U4};
/* This index is signed and its count is a U4, so one class can count at most 15 skills. The stat
   pair below has the same limits. */
inline Column<> Class_nSkillIndex{Class, "nSkillIndex", S8};
inline Column<> Class_nSkillCount{Class, "nSkillCount", U4};
inline Column<> Class_nStatIndex{Class, "nStatIndex", S8};
inline Column<> Class_nStatCount{Class, "nStatCount", U4};
inline TextColumn<Class> Class_strDesc{"strDesc"};

inline constexpr Table ClassAct{"ClassAct", 12, "class_actions"};
inline Column<> ClassAct_nClass{ClassAct, "nClass", U4};
inline Column<> ClassAct_nActData{ClassAct, "nActData", S8};

inline constexpr Table ClassStat{"ClassStat", 24, "class_stats"};
inline Column<> ClassStat_nStatus{ClassStat, "nStatus", U4};

inline constexpr Table HeroN{"HeroN", 18, "named_heroes"};
/* Four bits are enough for the six class numbers, 0 to 5. */
inline Column<> HeroN_nClass{HeroN, "nClass", U4};
inline TextColumn<HeroN> HeroN_strName{"strName"};
inline Column<> HeroN_nStr{HeroN, "nStr", S8};
inline Column<> HeroN_nDex{HeroN, "nDex", S8};
inline Column<> HeroN_nVit{HeroN, "nVit", S8};
inline Column<> HeroN_nInt{HeroN, "nInt", S8};
inline Column<> HeroN_nMen{HeroN, "nMen", S8};
inline Column<> HeroN_nLuck{HeroN, "nLuck", S8};
inline Column<> HeroN_nSkillType{HeroN, "nSkillType", U1};
inline Column<> HeroN_nBonusSkill{HeroN, "nBonusSkill", U4};

inline constexpr Table Status{"Status", 35, "status"};
/* A U4 reaches only 15, although this table has 35 rows, so a row number of Status itself would
   not fit here. */
inline Column<> Status_nStatus{Status, "nStatus", U4};
inline Column<> Status_nAttribute{Status, "nAttribute", S8};
inline Column<> Status_nClass{Status, "nClass", U8};
inline Column<> Status_nCondition{Status, "nCondition", U4};
inline Column<> Status_nCalculate{Status, "nCalculate", U4};
inline Column<> Status_nOption{Status, "nOption", U1};
inline Column<> Status_nExpress{Status, "nExpress", U16};
inline Column<> Status_nFactor{Status, "nFactor", S8};
inline Column<> Status_nDefault{Status, "nDefault", U16};

inline constexpr Table StatusD{"StatusD", 9, "status_ranges"};
inline Column<> StatusD_nBeginStatus{StatusD, "nBeginStatus", S8};
inline TextColumn<StatusD> StatusD_strExpress{"strExpress"};
