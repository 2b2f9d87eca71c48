#pragma once

// The save-slot list. Not built yet: it lists no slot and takes no key.

/// Values of SaveSlot_nFrom: what the running game came from.
namespace SlotPurpose {
enum Id : int { Load = 0, NewGame = 1, Online = 2 };
}

extern int SaveSlot_nIndex;
extern int SaveSlot_nFrom;

void SaveSlot_MakeArray(int mode);
void SaveSlot_PressKey(int key);
