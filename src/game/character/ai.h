#pragma once

// Actions chosen by the player and by the AI: key control of the selected hero, party members,
// summons, confused characters and monsters.

/// What key control hands to the world, the NPCs and the message boxes. Each may stay empty.
struct AiHooks {
    /// A warp that asks before it moves the party (the arena and the online towns); true when
    /// it was handled, and the hero then stands.
    bool (*specialWarp)(int warp) = nullptr;
    /// The hero talks to the NPC, map object or waiting hero in front of it.
    void (*talk)(int objectType, int objectId) = nullptr;
    /// A floating notice of a text row (a shortcut that is not ready).
    void (*notice)(int text) = nullptr;
};
extern AiHooks g_aiHooks;
void AiHooks_Reset();

/// The warp of the current map that the selected hero's tile and facing lead through, or -1.
int Map_FindWarp();
/// 1 when an action was started.
int Char_DoAction(int row, int record);
void Char_DoBeforeCombat(int row);
/// 1 when it set an action.
int Char_ProcessAI(int row);
int Char_ActionAI(int row, int target, int aggressive);
void Char_LinkToColleague(int row, int target);
