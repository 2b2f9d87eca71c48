#include "game/shell/save_slots.h"

int SaveSlot_nIndex = 0;
int SaveSlot_nFrom = 0;

// Not built yet.
void SaveSlot_MakeArray(int) {}
void SaveSlot_PressKey(int) {}
