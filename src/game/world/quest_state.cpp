/*
 * Defines the story's progress words and the reset that returns them to their start-up values.
 */
#include "game/world/quest_state.h"

Pool<uint32_t, kQuestCount> Quest_nData{};
Pool<uint32_t, 3> Evt_nState{};
Pool<uint32_t, 2> DlgProc_nState{};
Pool<int, kNpcLocCount> NPCLoc_nData = Pool<int, kNpcLocCount>::filled(-1);
Pool<uint32_t, 2> NScroll_nInfo{};

void QuestState_Reset() {
    Quest_nData.fill(0);
    Evt_nState.fill(0);
    DlgProc_nState.fill(0);
    // Zero would decode as NPC 0 on map 0.
    NPCLoc_nData.fill(-1);
    NScroll_nInfo.fill(0);
}
