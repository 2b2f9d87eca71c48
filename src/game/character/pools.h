#pragma once

#include "runtime/pool.h"

// The character and learned-action pools. Not built yet: only their names, so that the shell can
// clear them at start-up.

/// The opposing party of online combat.
extern Pool<int, 3> nEnemyList;

void CharMan_Init();
void CharMan_Dellocate(int row);
void CharImg_InitGame();
void ActMan_Init();
/// True while the character at `row` does its walk action.
bool Char_IsWalking(int row);
