#include "game/character/pools.h"

Pool<int, kPartySize> nPlayerList = Pool<int, kPartySize>::filled(kNone);
Pool<int, 3> nEnemyList = Pool<int, 3>::filled(kNone);

// Not built yet: the learned actions and the character images are their own modules.
void CharImg_InitGame() {}
void ActMan_Init() {}
bool Char_IsWalking(int) {
    return false;
}
