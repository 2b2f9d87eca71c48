#pragma once

#include <cstdint>
#include <span>

// The byte scrambler of "prefs" and the save files: each byte XOR a key byte, then the 8-bit sum of
// the scrambled bytes and the key's start index. This is the file format, not a secret; the key table
// must never change once files exist.

namespace EncryptMode {
enum Id : int { Scramble = 0, Unscramble = 1 };
}

/// The 256 key bytes, fixed for every installation.
extern const uint8_t kEncryptKeyTable[256];

extern int nEncryptKeyTableIndex;
extern int nEncryptIterator;
extern int nEncryptKey;
extern int nEncryptCheckSum;

/// Scrambles n bytes of `block` and stores the sum at n and a fresh start index at n + 1 (answers 1),
/// or unscrambles them with the stored index and answers 1 when the stored sum matches. A block
/// shorter than n + 2 bytes, or a negative n, answers 0 and is left alone.
int EncryptData(std::span<uint8_t> block, int mode, int n);
/// The same with a given start index, for the unscrambled side of tests and of the save writer.
int EncryptDataWithIndex(std::span<uint8_t> block, int mode, int n, int startIndex);
