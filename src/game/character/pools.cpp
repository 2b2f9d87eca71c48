/*
 * Defines the two party lists, with all places empty at first, and the test for a walking
 * character.
 */
#include "game/character/pools.h"

Pool<int, kPartySize> nPlayerList = Pool<int, kPartySize>::filled(kNone);
Pool<int, 3> nEnemyList = Pool<int, 3>::filled(kNone);

bool Char_IsWalking(int row) {
    const CharRecord& c = charPool[row];
    return c.currentAction != kNone && c.currentAction == c.actionSlots[ActSlot::kWalk];
}
