#pragma once

// Dialogue procedures: a scripted text at an NPC with up to four answers. The chosen answer may
// give items, complete or finish quests and show a reply; a procedure once completed is done for
// good, and its done flag is saved with the game (DlgProc_nState).

inline constexpr int kDialogueCount = 31;

/// How a procedure opens (DlgProc_nCondType).
namespace DlgCond {
enum Id : int {
    Always = 0,
    QuestFinished = 1,  // quest v is finished
    QuestBegun = 2,     // quest v was begun, and unless the procedure stays on offer, not finished
    EventDone = 3,      // event v is done
    DialogueDone = 4,   // dialogue procedure v is done
    Never = 5,
};
}

/// What one answer row does (DlgSel_nType).
namespace DlgAnswer {
enum Id : int { Reply = 0, GiveItem = 1, CompleteQuest = 2, FinishQuest = 3 };
}

/// The page of the running procedure (DlgProc_nStatus).
namespace DlgPage {
enum Id : int { Text = 0, FirstReply = 1, OtherReply = 2 };
}

extern int DlgProc_nStatus;

/// Clears every done flag (new game, character creation).
void DlgProc_Init();
void DlgProc_SetState(int p, int value);
int DlgProc_GetState(int p);
/// 1 when procedure p is offered to NPC data id n.
int DlgProc_Begin(int p, int n);
/// Keys of a running procedure (the id of State_nParam).
void DlgProc_PressKey(int key);
/// Marks procedure p done and re-marks the NPCs it concerns.
void DlgProc_OnFinish(int p);
/// Lays out the procedure's text with its answers (the page of a dialogue option).
void DlgProc_MakePage(int p);
