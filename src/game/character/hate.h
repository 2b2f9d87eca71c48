#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The shared hate table through which monsters choose their victims, and each party member's
// hate level.

struct HateEntry {
    using Who = BitField<31, 24>;
    using Target = BitField<23, 16>;
    using Amount = BitField<15, 0>;
    static constexpr uint32_t kFree = 0xFFFFFFFFu;
};
inline constexpr int kHateEntries = 20;
extern Pool<uint32_t, kHateEntries> Hate_nInfo;

void Hate_Init();
int Hate_GetWho(int index);
int Hate_GetTarget(int index);
int Hate_GetAmount(int index);
void Hate_Set(int index, int hater, int target, int amount);
int Hate_GetDefaultValue(int level);
int Char_GetHatePoint(int hater, int target);
/// Frees the row's entries as hater, and with `withTargets` also those against it.
void Char_ResetHate(int row, int withTargets);
/// Changes one amount by a value operation; -1 when no entry could be had.
int Char_CalculateHatePoint(int hater, int target, int code, int value);
int Char_GetMaxHateSlot(int hater);
int Char_GetMaxHateCharacter(int hater);
void Player_AddHate(int row);
void Player_InitHate(int row);
