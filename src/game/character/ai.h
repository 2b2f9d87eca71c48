#pragma once

// Actions chosen by the player and by the AI: key control of the selected hero, party members,
// summons, confused characters and monsters.

/// Puts the key control's globals back as a new game has them.
void Ai_Reset();

/// `kForcedToField` while a box that a special warp opened is to put the game back into field play
/// when it closes; 0 otherwise.
extern int ForceStateChange;
constexpr int kForcedToField = 100;

/// The warp of the current map that the selected hero's tile and facing lead through, or -1.
int Map_FindWarp();
/// 1 when an action was started.
int Char_DoAction(int row, int record);
void Char_DoBeforeCombat(int row);
/// 1 when it set an action.
int Char_ProcessAI(int row);
int Char_ActionAI(int row, int target, int aggressive);
void Char_LinkToColleague(int row, int target);
