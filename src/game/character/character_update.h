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

/// Lowers the regeneration flag, as a new game has it; the field tick owns the clock.
void CharUpdate_Reset();

/// The image frame of a learned action at a frame count, or -1 once it has run out.
int Char_GetActionFrame(int row, int record, int count, int check);
int Char_ProcessOneFrame(int row);
void Char_ProcessDead(int row);
