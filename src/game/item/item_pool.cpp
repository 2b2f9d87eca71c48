#include "game/item/item_pool.h"

Pool<int, 4> ItemEff_nInfo = Pool<int, 4>::filled(-1);
int Cursor_nInfo = 0;
int Cursor_nCount = 0;

// Not built yet.
void ItemMan_Init() {}
void ItemMan_ProduceSave(int, int, int, int) {}
