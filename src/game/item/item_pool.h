#pragma once

#include "runtime/pool.h"

// The item pool and the held-item cursor. Not built yet: only their names.

/// The pending item-use effect; word 0 is -1 when there is none.
extern Pool<int, 4> ItemEff_nInfo;
extern int Cursor_nInfo;
extern int Cursor_nCount;

void ItemMan_Init();
/// Adds `pieces` of an item to the inventory and saves nothing.
void ItemMan_ProduceSave(int dataId, int option, int value, int pieces);
