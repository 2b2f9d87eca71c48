#pragma once

#include "runtime/pool.h"

// The one update per frame of each character: revival, death, regeneration, buffs, timed states,
// the AI's turn when an action has run out, the action's effect at its active frames, and the
// image and screen position.

/// Raised for the one tick in which the regeneration period runs out.
extern int Time_bAttrRegen;

/// Steps and pixels per step of a walk across one tile.
struct WalkStep {
    int steps;
    int pixels;
};
extern const Pool<WalkStep, 2> walkstep;

/// What the rest of the game does at the turning points of a character's life. Combat, the world
/// and online play fill them; until then each does nothing.
struct CharUpdateHooks {
    /// Carries out the current action at its active frame.
    void (*processAction)(int row);
    /// Drops, experience and respawn once a monster's death frames have run.
    void (*deadMonster)(int row);
    /// The selection passes to the next party member.
    void (*nextSelected)();
    /// Takes a character off the map and frees it.
    void (*remove)(int row);
    /// A player-kind character of the other side has died (online combat).
    void (*opponentDied)(int row);
    /// The whole party has fallen during field play.
    void (*partyFallen)();
    /// Every learned action's cool-down is cleared.
    void (*initSkills)(int row);
    /// The fallen hero's token item is left on its tile.
    void (*leaveToken)(int row, int x, int y);
    /// The event starting where the selected hero steps, or -1.
    int (*eventOnStep)(int x, int y);
};
extern CharUpdateHooks g_charUpdateHooks;
void CharUpdateHooks_Reset();

/// The image frame of a learned action at a frame count, or -1 once it has run out.
int Char_GetActionFrame(int row, int record, int count, int check);
int Char_ProcessOneFrame(int row);
void Char_ProcessDead(int row);
/// Starts and ends the regeneration frame of a field tick.
void CharUpdate_BeginTick();
void CharUpdate_EndTick();
