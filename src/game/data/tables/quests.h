/*
 * Declares the quest tables: the quests with their texts and limits, their goals and rewards, the
 * things they spawn, and the links between them. A quest's row number is its id, which the spawn
 * and link tables store as U8. Ids end at 194, so 255 is free to mean no quest.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

inline constexpr Table QuestData{"QuestData", 195, "quests"};
inline TextColumn<QuestData> QuestData_strTitle{"strTitle"};
inline Column<> QuestData_nLevelLimit{QuestData, "nLevelLimit", S8};
inline Column<> QuestData_nBeginNPC{QuestData, "nBeginNPC", U8, {.compiled = true}};
inline Column<> QuestData_nEndNPC{QuestData, "nEndNPC", U8};
/* Unauthored quests become scripted ones. With a zero they would have an ordinary type and could
   be offered. */
inline Column<> QuestData_nType{QuestData, "nType", U4, {.blank = kScriptedQuestType}};
inline Column<> QuestData_nTime{QuestData, "nTime", U1};
inline Column<> QuestData_nCBegin{QuestData, "nCBegin", U8};
inline Column<> QuestData_nCEnd{QuestData, "nCEnd", U8};
inline TextColumn<QuestData> QuestData_strBeginDesc{"strBeginDesc"};
inline TextColumn<QuestData> QuestData_strEndDesc{"strEndDesc"};
inline Column<> QuestData_nExp{QuestData, "nExp", S32, {.compiled = true}};

inline constexpr Table QuestC{"QuestC", 255, "quest_goals"};
inline Column<> QuestC_nOption{QuestC, "nOption", U16};
inline Column<> QuestC_nValue{QuestC, "nValue", S8};

inline constexpr Table QuestF{"QuestF", 295, "quest_rewards"};
inline Column<> QuestF_nQuestData{QuestF, "nQuestData", U8};
inline Column<> QuestF_nOption{QuestF, "nOption", U16, {.compiled = true}};
inline Column<> QuestF_nValue{QuestF, "nValue", U16};
inline Column<> QuestF_nRandom{QuestF, "nRandom", U1, {.compiled = true}};
inline Column<> QuestF_nClass{QuestF, "nClass", U8};

inline constexpr Table QuestGen{"QuestGen", 59, "quest_spawns"};
/* A blank spawn has neither a map nor a quest, so it matches no place and no quest state. */
inline Column<> QuestGen_nMap{QuestGen, "nMap", U8, {.blank = kNoMap}};
inline Column<> QuestGen_nType{QuestGen, "nType", U1};
inline Column<> QuestGen_nID{QuestGen, "nID", U16};
inline Column<> QuestGen_nX{QuestGen, "nX", S8};
inline Column<> QuestGen_nY{QuestGen, "nY", S8};
inline Column<> QuestGen_nGenTime{QuestGen, "nGenTime", U8};
inline Column<> QuestGen_nQuest{QuestGen, "nQuest", U8, {.blank = kNoQuest}};

inline constexpr Table QuestLink{"QuestLink", 212, "quest_links"};
/* Both sides of a blank link are kNoQuest. If only one were, the row could still tie quest 0 into
   a chain. */
inline Column<> QuestLink_nQuest{QuestLink, "nQuest", U8, {.blank = kNoQuest}};
inline Column<> QuestLink_nPreQuest{QuestLink, "nPreQuest", U8, {.blank = kNoQuest}};
inline Column<> QuestLink_nCondition{QuestLink, "nCondition", U1};
