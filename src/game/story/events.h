#pragma once

#include "game/world/quest_state.h"

// The event engine around the scripts: the event and condition tables, the done flags, the three
// ways an event starts (a scan, a step on an event cell, a kill), the begin and finish sequences of
// the event scene, its keys, the speaker pictures, and the table of NPCs that events have moved.

inline constexpr int kEventCount = 76;
inline constexpr int kEventConditionCount = 106;

/// What one condition row tests (EvtCond_nType).
namespace EvtCondKind {
enum Id : int {
    QuestState = 0,  // Option1 quest, Option2 state (1 also takes 2)
    EventFlag = 1,   // Option1 event, Option2 done flag
    Always = 2,
    MapArea = 3,  // Option1 map, Option2 the rectangle of tiles
    Kill = 4,     // Option1 monster; only the kill trigger starts it
    Never = 5,
};
}

/// The tile rectangle of an area condition's Option2.
struct EvtAreaWord {
    using X1 = BitField<31, 24>;
    using Y1 = BitField<23, 16>;
    using X2 = BitField<15, 8>;
    using Y2 = BitField<7, 0>;
};

/// The interpreter's play states (Evt_nPlayState).
namespace EvtPlay {
enum Id : int {
    Running = 0,
    SoloOpening = 1,  // other party members vanish
    Talking = 2,      // a dialogue box waits for the player
    Caption = 3,      // a narration caption, or a movie starting
    Ending = 4,
    Frozen = 5,  // a kept picture of the field
    Explosion = 6,
};
}

// The running event; one at a time. Evt_nEvent is the in-game state machine's.
extern int Evt_nEvtData;
extern int Evt_nPlayState;
extern int Evt_nFrame;
extern int Evt_nParam;
extern int Evt_nObjectID;
/// The overlay colour (0xRRGGBB) and alpha level; -1 = no overlay.
extern int Evt_nColor;
extern int Evt_nFade;
extern int Evt_bSkip;
/// A row loaded another map and the party's return point is still to be recorded.
extern int Evt_bMapChanged;
extern int Evt_nPrevCharacter;
extern int Evt_nPiter;
extern int Evt_nPvalue;
/// The speaker picture loaded (1-3), -1 none.
extern int prevNpcFace;

/// Puts the running-event globals back as before any event.
void Events_Reset();

void Evt_SetState(int event, int value);
int Evt_GetState(int event);
int EvtCond_Check(int condition);
/// 1 when the event is not done and all its conditions hold; `out` gets its last area condition
/// met, or -1.
int Evt_CheckCondition(int event, int& out);
/// The first pending event that starts now, or -1; marks the cells of pending area events.
int Evt_CheckAll();
int Evt_FindOnLoc(int x, int y);
int Evt_OnKill(int monster);
/// The entry action of the event state.
void Evt_Begin();
void Evt_OnFinish(int event);
void Evt_SetPlayState(int state);
void Evt_PressKey(int key);
int Evt_LoadPlayerFace(int heroClass);
int Evt_GetNPCFace(int npcData);
int Evt_GetMonsterFace(int monster);
/// The monster an NPC walks as in scripts, or -1.
int Evt_GetMoveNPC(int npcData);
/// Kind 0: the face of an NPC data id, else of a monster id. 1 when a picture was loaded.
int Evt_LoadNPCFace(int kind, int id);
/// Clears the event cells of the event's area conditions on the current map.
void Evt_ClearAreas(int event);
/// Frees the six illustration pictures.
void Evt_ReleaseIllust();

/// NPCLocWord kinds.
namespace NPCLocKind {
enum Id : int { Placed = 0, Gone = 1, MapEmptied = 2 };
}
/// NPCLoc_Remove's modes.
namespace NPCLocRemove {
enum Id : int { ByNpc = 0, ByMap = 1 };
}

void NPCLoc_Init();
/// Applies the table to the map just loaded.
void NPCLoc_Load();
void NPCLoc_Add(int npc, int map, int x, int y, int kind);
void NPCLoc_Remove(int mode, int value);
