#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// Effect rows through which combat hands visual feedback to the drawing code, and the five buff
// slots of each character.

/// One entry of an effect row; 0 is empty.
struct EffectEntry {
    using Type = BitField<31, 24>;
    using Age = BitField<23, 16>;
    using Value = BitField<15, 0>;
};

inline constexpr int kEffectRows = 20;
inline constexpr int kEffectWords = 10;
/// Entries 1 and 2 belong to effect types 1 and 2; the others share the rest.
inline constexpr int kFirstSharedEntry = 3;

struct EffectRow {
    /// Entries in use; 0 = a free row.
    uint32_t count = 0;
    Pool<uint32_t, kEffectWords - 1> entries;  // entry i is word i + 1

    uint32_t& entry(int index) { return entries[index - 1]; }
    uint32_t entry(int index) const { return entries[index - 1]; }
};

extern Pool<EffectRow, kEffectRows> effectPool;

/// Effect types the rules name.
namespace EffectType {
inline constexpr int kAppearing = 1;
inline constexpr int kDamage = 6;
inline constexpr int kHeroDamage = 7;
inline constexpr int kCast = 17;
inline constexpr int kFollowCall = 28;
}  // namespace EffectType

void Effect_Init();
int Effect_Allocate();
void Effect_Dellocate(int row);
void Effect_Add(int row, int type, int value);
void Effect_Reset(int row, int index);
void Effect_AddFrame(int row, int index);
/// -1 when the entry was dropped or no row could be had.
int Char_AddEffect(int source, int target, int type, int value);
/// Gives back the row of a character.
void Char_FreeEffect(int row);

/// The fields of a buff slot beyond those the record names.
struct BuffFields {
    using Friendly = BitFlag<29>;
    using Periodic = BitFlag<28>;
    using Caster = BitField<8, 3>;
    using Ticks = BitField<2, 0>;
};
/// Periodic buffs tick this often.
inline constexpr int kBuffTickMs = 2000;

/// Ends the buffs of one action unit, or every buff for unit -1.
void Char_ClearBuf(int row, int unit);
void Char_Dispell(int row, int slot);
