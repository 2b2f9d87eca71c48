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

/// Effect types: the looks that an entry asks the character drawing for.
namespace EffectType {
inline constexpr int kAppearing = 1;  // also level up, fading and closing, by its value
inline constexpr int kHitFlash = 2;
inline constexpr int kHit = 3;
inline constexpr int kCriticalHit = 4;
inline constexpr int kMissOrBlock = 5;
inline constexpr int kDamage = 6;
inline constexpr int kHeroDamage = 7;  // a critical hit's number
inline constexpr int kFireBall = 8;
inline constexpr int kCold = 9;
inline constexpr int kShot = 11;
inline constexpr int kShotSecond = 12;
inline constexpr int kHammer = 13;
inline constexpr int kHoly = 14;
inline constexpr int kIce = 15;
inline constexpr int kHeal = 16;
inline constexpr int kCast = 17;
inline constexpr int kBuff = 18;
inline constexpr int kSwordGrace = 19;
inline constexpr int kBuffStart = 20;  // to 23
inline constexpr int kBuffStartLast = 23;
inline constexpr int kSmokePuff = 25;  // the bomb look
inline constexpr int kTaunt = 26;
inline constexpr int kFollowCall = 28;
inline constexpr int kQuestMark = 29;
inline constexpr int kNpcMark = 30;
inline constexpr int kOverTime = 31;
inline constexpr int kAfterImage = 32;
inline constexpr int kFireSparks = 33;
inline constexpr int kColdSparks = 34;
inline constexpr int kPain = 35;
inline constexpr int kMana = 36;
inline constexpr int kIceSplash = 37;
inline constexpr int kThornBoss = 38;
}  // namespace EffectType

/// Values of the kAppearing entry.
namespace AppearingLook {
inline constexpr int kLevelUp = 0;
inline constexpr int kAppearing = 1;  // the body is hidden until it has come
inline constexpr int kFadeOut = 2;
inline constexpr int kFadeIn = 3;
inline constexpr int kClosing = 4;
}  // namespace AppearingLook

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
