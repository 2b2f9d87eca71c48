#pragma once

#include "runtime/pool.h"

// The party, following the selected hero or a master, wandering, and the party's share of
// experience.

extern const Pool<int, 6> Hero_nX;
extern const Pool<int, 6> Hero_nY;
extern const Pool<int, 6> Hero_nDir;

/// Follower modes of a party member's info word.
inline constexpr int kFollowerStaysOut = 2;

void Party_Init();
int Party_Add(int row);
void Party_Set(int row, int slot);
void Party_Remove(int slot);
void Party_RemoveSCKey(int kind, int id);
int Party_CheckRemove(int row);
int Party_GetCount();
int Party_GetDeadCount();
/// For the party (1) or the opposing list (anything else).
int Party_IsDeadAll(int which);
int Party_IsDeadAllWithHp();
void Party_Follow();
void Char_Follow(int row);
int Char_FollowSummoner(int row);
void Char_Wander(int row);
void Hero_SetInRoom(int row);
void Party_AddExperience(int exp, int monsterLevel);
