#pragma once

#include <cstdint>
#include <span>

#include "runtime/pool.h"

// The save-slot list of the main menu: three rows built from the slots' headers, one list for
// continuing a game, starting a new one or taking a slot online. The score screen reads the same
// rows, and the backup upload reads a slot's raw stream through SaveSlot_Read.

/// Values of SaveSlot_nFrom: what the running game came from.
namespace SlotPurpose {
enum Id : int { Load = 0, NewGame = 1, Online = 2 };
}

/// The four words of Net_nDataInfo that belong to each slot row.
namespace SlotInfo {
enum Id : int { HeroClass = 0, Score = 1, HighestEnchant = 2, BestItem = 3, Words = 4 };
}

inline constexpr int kSlotRows = 3;
/// The follow-up task of the connection that uploads a slot.
inline constexpr int kNetTaskUploadSlot = 1003;

/// The slot picked on the list.
extern int SaveSlot_nIndex;
extern int SaveSlot_nFrom;

/// Rebuilds the three rows from the slot files. `named` goes to the placeholder characters'
/// image loading; the score screen passes 1, which also clears the numbers of an empty slot.
void SaveSlot_MakeArray(int named);
void SaveSlot_PressKey(int key);
void SaveSlot_Draw();
/// Loads and checks the slot; 1 with the stream (without its trailer), its size and the header's
/// last-mail counter, else 0 and the outputs untouched.
int SaveSlot_Read(int slot, std::span<const uint8_t>& data, int& size, int& lastMail);

/// The globals of the list back to their values at launch.
void SaveSlots_Reset();
