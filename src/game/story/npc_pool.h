#pragma once

#include <cstdint>

#include "runtime/pool.h"

// The NPCs, chests and sign boards of the current map, each in one of 30 fixed slots. The slot is
// the handle that the grid, the talk screens, the services, the quests and the event scripts pass
// around; the slot's NPC data id picks its NPCData row. A slot's mark (the sign over its head) is
// recomputed by NPC_InitState whenever quests, dialogues or the hero's level change.

inline constexpr int kNpcPoolSize = 30;
/// The data id of a free slot, and the coordinate of an NPC that is not on the grid.
inline constexpr int kFreeNpcData = 255;
inline constexpr int kUnplaced = 255;

/// What a slot holds.
namespace NpcObject {
enum Id : int {
    Npc = 0,
    WaitingHero = 1,  // the hero waiting in the heroes' room; never on the grid
    MapObject = 2,    // a sign board or other object that shows a notice and carries no marks
};
}

/// A slot's mark or animation state.
namespace NpcState {
enum Id : int {
    None = 0,
    QuestRunning = 1,     // a running quest ends here and its goal is still open; no mark
    QuestOffered = 2,     // a quest can be begun here
    QuestReportable = 3,  // a quest can be reported here
    DialogueOpen = 4,     // a dialogue is open here
    Fading = 5,           // the parameter is the image's alpha level 0-3
    Stepping = 6,         // the parameter holds a step flag and a facing
    MarkA = 7,            // two further marks that event scripts put over an NPC
    MarkB = 8,
};
}

/// The parameter of a stepping NPC: when Step is 1 the image is drawn half a tile towards Facing.
namespace NpcStepParam {
inline int step(int param) {
    return (param >> 8) & 0xff;
}
inline int facing(int param) {
    return param & 0xff;
}
}  // namespace NpcStepParam

/// One slot. Every field is 8 bits but the 16-bit parameter, so setters cut what they are given.
struct NPCRecord {
    uint8_t objectType = NpcObject::Npc;
    uint8_t tileX = kUnplaced;
    uint8_t tileY = kUnplaced;
    uint8_t npcData = kFreeNpcData;
    uint8_t state = NpcState::None;
    uint8_t level = 0;
    uint16_t param = 0;

    bool isFree() const { return npcData == kFreeNpcData; }
};

extern Pool<NPCRecord, kNpcPoolSize> npcPool;

int NPC_GetObjectType(int i);
int NPC_GetTileX(int i);
int NPC_GetTileY(int i);
int NPC_GetNPCData(int i);
int NPC_GetState(int i);
int NPC_GetLevel(int i);
int NPC_GetParam(int i);
void NPC_SetObjectType(int i, int type);
void NPC_SetTileX(int i, int x);
void NPC_SetTileY(int i, int y);
void NPC_SetNPCData(int i, int npcData);
/// Slot -1 does nothing and answers -1, so a failed NPCMan_GetNPC may be passed on as it is.
int NPC_SetState(int i, int state);
void NPC_SetParam(int i, int value);
/// The image of the slot's NPC in the NPC image set.
int NPC_GetImageIndex(int i);

/// Frees every slot and deselects the NPC (map load and game start).
void NPCMan_Init();
/// The lowest free slot, -1 when all are in use.
int NPCMan_Allocate();
/// Frees a slot; the object grid is left as it is.
void NPCMan_Dellocate(int i);
/// The lowest slot with this data id that is not a map object; -1 when none.
int NPCMan_GetNPC(int npcData);
/// Empties the slot's cell on the grid and frees the slot.
void NPC_Remove(int i);
/// Removes every NPC (not map object) of a data id.
void NPCData_RemoveAll(int npcData);
/// Removes every NPC; map objects stay.
void NPCMan_RemoveAll();
/// Creates an NPC and places it at (x, y) unless both are -1, moving a character that stood there
/// aside; its slot, or -1 when the pool is full.
int NPCMan_Create(int type, int npcData, int level, int x, int y);
/// After a level-up: the begin NPCs of quests that open at the new level show their offer.
void NPCMan_OnLevelUp(int row, int level);
/// Recomputes a slot's mark from the quests and dialogues; slot -1 does nothing.
void NPC_InitState(int i);
/// The mark (0-3) that one quest gives a slot. A collection quest whose items are now held
/// becomes reportable here.
int NPC_GetStateForQuest(int i, int quest);

/// The pool as a launch has it.
void NpcPool_Reset();
