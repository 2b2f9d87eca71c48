#pragma once

#include "game/world/quest_state.h"

// The quest engine: when a quest may be offered, beginning it, advancing it from what happens in
// the game, completing and reporting it with its rewards, and the texts of the quest pages. Each
// quest's progress is one word of Quest_nData.

/// What a quest asks of the player (QuestData_nType).
namespace QuestType {
enum Id : int {
    Collect = 0,    // monsters drop the item while the quest runs
    Carry = 1,      // the items are handed out at the start and brought to the end NPC
    Talk = 2,       // reportable at once
    Hunt = 3,       // kill counts
    Party = 4,      // recruit a companion
    Deliver = 5,    // use the handed-out item near the end NPC
    Dialogue = 6,   // finish dialogue procedures
    Scripted = 7,   // only event scripts begin and finish it
    ItemValue = 8,  // an item whose value has reached its top
};
}

/// The game events a quest can take (Quest_OnEvent's kind).
namespace QuestEvent {
enum Id : int {
    ItemsGained = 0,    // a: item data id, b: pieces stored
    MonsterKilled = 1,  // a: the dead monster's character row
    DeliveryUsed = 2,   // a: item index; b: 1 to deliver, 0 only to ask
    ItemsLost = 3,      // a: item data id, b: pieces lost
    DialogueDone = 4,   // a: dialogue procedure
};
}

/// Quest_SetDesc's kinds.
namespace QuestDesc {
enum Id : int { Report = 0, Offer = 1 };
}

int Quest_GetState(int quest);
void Quest_SetState(int quest, int state);
/// Counter k (0-2) of a quest's word.
int Quest_GetCounter(int quest, int k);
void Quest_SetCounter(int quest, int k, int value);

/// Clears every quest word and the collection scrolls, as a new game has them.
void QuestMan_Init();
int Quest_CheckBegin(int quest);
int Quest_CheckEnd(int quest);
void Quest_OnBegin(int quest);
/// 1 when a quest took the event.
int Quest_OnEvent(int kind, int a, int b);
/// Reports the pieces of a quest item (class 17 or 22) that leaves the inventory.
void Quest_OnEventDrop(int item);
void Quest_OnComplete(int quest);
void Quest_OnFinish(int quest);
/// How many times a repeatable quest could be reported with what is held.
int Quest_GetRepCount(int quest);
/// Gives the rewards, writing what was given into Text_strData.
void Quest_ProcessReward(int quest);
/// Inventory slots that one reward row needs.
int QuestF_GetSlotCount(int row);
/// Lays the quest's offer (kind 1) or report (kind 0) text into the text box; goals 1 adds the
/// goal lines of the description page.
void Quest_SetDesc(int quest, int kind, int goals);
