#pragma once

#include "runtime/media_handle.h"

// What the map load needs from the NPC pool, the spawner, quests, events, action objects, hate,
// character images, info messages, the mini map and the tap-to-move controls. Their owners fill the
// links at start-up; until then each answers as a world without NPCs, spawners, quests or events
// would, so maps load on their own (tests set the few links they need).

struct WorldLinks {
    // The NPC pool.
    /// Empties every NPC slot (NPCMan_Init).
    void (*npcInit)();
    /// Creates an NPC (object type 0 NPC, 1 waiting hero, 2 map object) at the cell, or unplaced at
    /// (-1, -1); its slot or -1 (NPCMan_Create).
    int (*npcCreate)(int type, int npcData, int level, int x, int y);
    /// NPC_SetState.
    void (*npcSetState)(int slot, int state);
    /// The slot's NPC data id, object type and cell; false for a slot not in use.
    bool (*npcSlot)(int slot, int& npcData, int& type, int& x, int& y);
    /// Puts the NPCs the player has moved back where they were left (NPCLoc_Load).
    void (*npcLocLoad)();
    /// The NPC the home map's talk goes to (g_nSelectedNPC).
    void (*selectNpc)(int slot);

    // The spawner.
    /// Forgets every spawn point (GenData_nCount = 0).
    void (*genClear)();
    /// GenData_Add.
    void (*genAdd)(int kind, int x, int y, int time, int id);
    int (*genCount)();
    /// The cell of spawn point i, from its GenData_nData word.
    void (*genCell)(int i, int& x, int& y);
    /// Starts the spawner's clock and first spawns for the loaded map (Gen_Init).
    void (*genInit)();

    // Events.
    /// The event the loaded map starts now, or -1 (Evt_CheckAll).
    int (*evtCheckAll)();
    /// Evt_SetState.
    void (*evtSetState)(int event, int state);

    // What belongs to the old map.
    /// ActObjMan_Init, Hate_Init, CharImg_InitMap.
    void (*actObjInit)();
    void (*hateInit)();
    void (*charImgInitMap)();
    /// Makes the textures of every imgCharacter slot in use again.
    void (*rebuildCharacterTextures)();

    // Screen and controls.
    /// The mini map of the loaded map; `pattern` is 1 for a pattern-built one (MiniMap_MakeData).
    void (*miniMapMakeData)(int pattern);
    /// The tap-to-move target is dropped (InitDirectTarget).
    void (*initDirectTarget)();
    /// A ready text in info message slot `slot`, of kind `kind`, with a, b and c -1 (InfoMsg_Create).
    void (*infoMsgSet)(int slot, int kind, MediaHandle text);

    // The home map.
    /// Loads the image set of a player row (CharImg_Load with CharImg_GetHeroIndex) and gives it to
    /// the row (Char_SetImage with its CharImg_nInfo word); false when it cannot.
    bool (*loadHeroImages)(int row);
    /// Puts a hero who waits outside the party at its place in the room (Hero_SetInRoom).
    void (*heroSetInRoom)(int row);

    // Field drawing.
    /// One NPC or map object, its image's foot at (x, y + 26) (NPC_Draw).
    void (*drawNpc)(int slot, int x, int y);
    /// One character at its own screen position (Char_Draw).
    void (*drawCharacter)(int row);
    /// The marker of the tapped target (DrawTouchTarget).
    void (*drawTouchTarget)();
    /// The effects running on a party member (Char_DrawEffectDefault with 1).
    void (*drawCharacterEffects)(int row);
};

extern WorldLinks g_worldLinks;
/// Sets every link back to its stand-alone answer.
void WorldLinks_Reset();

/// Gives the characters and items the map's searches and the camera's window: their links to the
/// world, filled once at start-up.
void World_FillLinks();
