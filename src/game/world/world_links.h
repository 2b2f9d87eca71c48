#pragma once

#include "runtime/media_handle.h"

// What the map load needs from the NPC pool, the spawner, quests, events, action objects, hate,
// character images, info messages, the mini map and the tap-to-move controls. Their owners fill the
// links at start-up; until then each answers as a world without NPCs, spawners, quests or events
// would, so maps load on their own (tests set the few links they need).

struct WorldLinks {
    // The NPC pool.
    /// Empties every NPC slot.
    void (*npcInit)();
    /// Creates an NPC (object type 0 NPC, 1 waiting hero, 2 map object) at the cell, or unplaced at
    /// (-1, -1); its slot or -1.
    int (*npcCreate)(int type, int npcData, int level, int x, int y);
    void (*npcSetState)(int slot, int state);
    /// The slot's NPC data id, object type and cell; false for a slot not in use.
    bool (*npcSlot)(int slot, int& npcData, int& type, int& x, int& y);
    /// Puts the NPCs the player has moved back where they were left.
    void (*npcLocLoad)();
    /// The NPC the home map's talk goes to.
    void (*selectNpc)(int slot);

    // The spawner.
    /// Forgets every spawn point.
    void (*genClear)();
    void (*genAdd)(int kind, int x, int y, int time, int id);
    int (*genCount)();
    /// The cell of spawn point i.
    void (*genCell)(int i, int& x, int& y);
    /// Starts the spawner's clock and first spawns for the loaded map.
    void (*genInit)();

    // Events.
    /// The event the loaded map starts now, or -1.
    int (*evtCheckAll)();
    void (*evtSetState)(int event, int state);

    // What belongs to the old map.
    void (*actObjInit)();
    void (*hateInit)();
    void (*charImgInitMap)();
    /// Makes the textures of every character image slot in use again.
    void (*rebuildCharacterTextures)();

    // Screen and controls.
    /// The mini map of the loaded map; `pattern` is 1 for a pattern-built one.
    void (*miniMapMakeData)(int pattern);
    /// The tap-to-move target is dropped.
    void (*initDirectTarget)();
    /// A notice in info message slot `slot`, of kind `kind`.
    void (*infoMsgSet)(int slot, int kind, MediaHandle text);

    // The home map.
    /// Loads the image set of a player row and gives it to the row; false when it cannot.
    bool (*loadHeroImages)(int row);
    /// Puts a hero who waits outside the party at its place in the room.
    void (*heroSetInRoom)(int row);

    // Field drawing.
    /// One NPC or map object, its image's foot at (x, y + 26).
    void (*drawNpc)(int slot, int x, int y);
    /// One character at its own screen position.
    void (*drawCharacter)(int row);
    /// The marker of the tapped target.
    void (*drawTouchTarget)();
    /// The effects running on a party member.
    void (*drawCharacterEffects)(int row);
};

extern WorldLinks g_worldLinks;
/// Sets every link back to its stand-alone answer.
void WorldLinks_Reset();
