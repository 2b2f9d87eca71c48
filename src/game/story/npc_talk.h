#pragma once

#include <cstdint>

#include "runtime/bit_field.h"

// Talking to an NPC: the talk list of what it offers (quests, dialogues, services, or its one text
// page), the page each choice opens, a gossip line for an NPC with nothing to say, the keys of the
// talk list and the quest dialog, and the dialogue windows of these screens.

/// One talk option: what it opens, a parameter, and which row or quest it is. The word survives
/// being stored as a text option's value, which keeps 28 bits, since every type is below 16.
struct NPCDlgWord {
    using Type = BitField<31, 24>;
    using Param = BitField<23, 16>;
    using Id = BitField<15, 0>;
};

/// What a talk option opens (NPCDlgWord::Type).
namespace TalkOption {
enum Id : int {
    Quest = 0,     // parameter: the quest's state when the list was built; id: the quest
    TextPage = 1,  // id: the NPCDlg row
    Service = 2,   // id: the function type
    Dialogue = 4,  // id: the dialogue procedure
    Gossip = 5,    // id: the Gossip row
    Notice = 6,    // a map object's text; id: its Notice row, which is its NPC data id
};
}

/// The quest dialog's kinds (the option's parameter).
namespace QuestDialog {
enum Id : int { Offer = 0, Running = 1, Report = 2 };
}

/// Builds an option word. The parameter is not masked and must stay below 256.
int NPCDlg_Set(int type, int param, int id);
int NPCDlg_GetType(int word);
int NPCDlg_GetParam(int word);
int NPCDlg_GetID(int word);

/// Builds the slot's talk list as the text box's option text; answers the number of entries and,
/// with exactly one, stores it in State_nParam. Text_bOptOn says whether the list stays on screen.
int NPC_MakeDlgList(int slot);
/// A random gossip row that suits the slot's NPC, -1 when none does.
int Gossip_GetDlg(int slot);
/// Prepares the page of a choice: the quest text for a quest, else the text box with its text.
void NPC_MakeDlg(int word);
/// The state that a talk option opens, or -1 for a type that opens none from the list.
int NPCDlg_StateOf(int word);

/// The hero acts on the object in front of it: an NPC or map object (its slot), or a hero waiting in
/// the heroes' room (its character row), whose talk goes to the waiting-hero NPC in slot 0.
void NPC_TalkTo(int objectType, int id);
/// Keys of the talk list.
void NPC_PressKey(int key);
/// Keys of the quest dialog; kind is the option's parameter (QuestDialog), and 1 from the menu.
void NPC_PressKeyQuest(int key, int quest, int kind);

/// The dialogue window of the talk list, text pages, dialogues and services; callers pass -1, -1.
void NPC_DrawTell(int slot, int left, int right);
/// The dialogue window of a quest offer, a running quest or a report.
void NPC_DrawQuest(int quest, int kind);

/// The text box of the NPC pages: a square of this size centred on the screen, lines this far apart.
inline constexpr int kNpcPageSize = 184;
inline constexpr int kNpcPageLineGap = 5;
/// Lays out *Text_pstrData in the NPC page box and sets the drag range of a text longer than a page.
void NPC_LayOutPage(int displayType);

/// The OK key of the current key layout.
int NPC_OkKey();
