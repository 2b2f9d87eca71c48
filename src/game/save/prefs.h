#pragma once

#include <cstdint>

#include "runtime/pool.h"

// The settings record kept in "prefs": seven fields packed into a bit stream of sixteen words,
// tagged with a magic number and scrambled.

/// The fields of `tSaveVariable`.
namespace Pref {
enum Id : int {
    Volume = 0,
    Unused1 = 1,
    RankingValue = 2,
    Unused3 = 3,
    KeyLayout = 4,
    GameMode = 5,
    ServerSlots = 6,
    Count = 7,
};
}  // namespace Pref

/// How many bits each field keeps in the file.
inline constexpr Pool<int, Pref::Count> kPrefBits{3, 4, 32, 32, 2, 3, 6};
inline constexpr Pool<int, Pref::Count> kPrefDefaults{3, 3, 0, 0, 0, 7, 0};
inline constexpr int kPrefsMagic = 75;
inline constexpr int kPrefsMagicBits = 8;
inline constexpr int kPrefsFileBytes = 64;
/// The bytes scrambled; the sum and the start index follow.
inline constexpr int kPrefsScrambledBytes = 62;
inline constexpr char kPrefsFileName[] = "prefs";

extern Pool<int, Pref::Count> tSaveVariable;
/// The bit buffer: stream bit k is bit 31 - (k mod 32) of word k / 32.
extern Pool<uint32_t, 16> nNVROM;
extern int NVRom_nIndex;
/// The file image between the bit buffer and "prefs".
extern Pool<uint8_t, kPrefsFileBytes> nEncryptData;

int InitData();
void LoadData();
/// Writes the record to "prefs": 1 when the file was replaced, 0 when the old one stays as it was.
int SaveData();

/// Writes the low n bits of v at bit p, most significant first, and advances the cursor by n.
/// Nothing happens when p + n > 511, n is 0 or n > 32.
void PutNBitToNVROM(int p, int n, int v, int sign);
/// The n-bit field at p, zero-extended (sign-extended with `sign`); 0 and no move when refused.
int GetNBitFromNVROM(int p, int n, int sign);

/// Scrambles the bit buffer into the file image and replaces "prefs" with it; 1 when written.
int EncryptPutUserNV();
/// Reads "prefs" into the bit buffer; 0 when it is missing, not 64 bytes long or fails the sum.
int EncryptGetUserNV();

/// v >> n with zeros entering; n of 32 or more gives 0.
uint32_t OperateZeroRightShift(uint32_t v, int n);
uint32_t OperateBitNot(uint32_t v);

/// Puts the record, the bit buffer and the file image back to their values at launch.
void Prefs_Reset();
