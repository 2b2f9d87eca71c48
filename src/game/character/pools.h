#pragma once

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "runtime/pool.h"

// The party lists, and the name of the learned-action pool that the shell clears at start-up.

inline constexpr int kPartySize = 3;
/// The party's member rows; -1 for an empty place.
extern Pool<int, kPartySize> nPlayerList;
/// The opposing party of online combat.
extern Pool<int, 3> nEnemyList;

/// True while the character at `row` does its walk action.
bool Char_IsWalking(int row);
