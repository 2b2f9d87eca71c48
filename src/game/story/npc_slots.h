#pragma once

#include "game/story/npc_pool.h"

// Slot reads and writes that quests and event scripts share, each safe for a slot of -1.

/// The fields of a slot in use; false for a free slot or -1.
inline bool npcSlot(int slot, int& npcData, int& type, int& x, int& y) {
    if (!npcPool.contains(slot) || npcPool[slot].isFree()) return false;
    npcData = npcPool[slot].npcData;
    type = npcPool[slot].objectType;
    x = npcPool[slot].tileX;
    y = npcPool[slot].tileY;
    return true;
}

/// The tile of the first NPC of that data id that stands on the map.
inline bool npcTileOf(int npcData, int& x, int& y) {
    int data, type;
    return npcSlot(NPCMan_GetNPC(npcData), data, type, x, y) && x != kUnplaced && y != kUnplaced;
}

inline void npcSetParam(int slot, int value) {
    if (npcPool.contains(slot)) NPC_SetParam(slot, value);
}

inline void npcSetTile(int slot, int x, int y) {
    if (!npcPool.contains(slot)) return;
    NPC_SetTileX(slot, x);
    NPC_SetTileY(slot, y);
}
