#include "game/character/pools.h"

Pool<int, 3> nEnemyList = Pool<int, 3>::filled(-1);

// Not built yet.
void CharMan_Init() {}
void CharMan_Dellocate(int) {}
void CharImg_InitGame() {}
void ActMan_Init() {}
bool Char_IsWalking(int) {
    return false;
}
