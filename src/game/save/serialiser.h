#pragma once

#include <cstdint>
#include <span>

#include "runtime/media_handle.h"

// The big-endian byte streams of the save files and of the game-server messages. One cursor is
// shared by every stream, so an item record has one layout wherever it travels. Every access is
// checked against the buffer it is given: a read past the end answers 0 and a write past the end is
// dropped, and both set `Data_bOverrun` until the next `Data_Init`, so a caller may parse a whole
// stream and test once.

/// Offset of the next read or write.
extern int Data_nIndex;
/// Bytes written since the last reset; a writer of a length-prefixed unit reads it for the prefix.
extern int Data_nSize;
/// Scratch values of the loops here; they carry nothing between calls.
extern int Data_nPiter;
extern int Data_nPinfo;
extern int Data_nPcount;
/// The last text read by Data_GetStrDirect, ended by a zero byte.
extern MediaHandle Data_binData;
/// Set when a read or a write went past its buffer; cleared by Data_Init.
extern bool Data_bOverrun;

/// Integer widths on the wire.
namespace FieldWidth {
inline constexpr int kByte = 1;
inline constexpr int kShort = 2;
inline constexpr int kWord = 4;
}  // namespace FieldWidth

/// Byte lengths of an item record: none, and the fixed part of one in use.
inline constexpr int kNoItemRecordBytes = 4;
inline constexpr int kItemRecordHeadBytes = 8;
inline constexpr int kMaxItemRecordBytes = 20;

/// Resets the cursor and the size to the start offset, and clears the overrun mark.
void Data_Init(int start);
/// Clears the cursor, size, scratch values and text; start-up and tests.
void Data_Reset();

void Data_PutIntDirect(std::span<uint8_t> buffer, int offset, int value, int width);
void Data_PutInt(std::span<uint8_t> buffer, int value, int width);
void Data_PutBytesDirect(std::span<uint8_t> buffer, int offset, MediaHandle block, int first, int n);
void Data_PutBytes(std::span<uint8_t> buffer, MediaHandle block, int first, int n);
void Data_CpyArrayDirect(std::span<uint8_t> destination, int offset, std::span<const uint8_t> source,
                         int first, int n);
void Data_CpyArray(std::span<uint8_t> destination, std::span<const uint8_t> source, int first, int n);

/// Widths 1 and 2 read unsigned (0-255, 0-65535); only width 4 gives a negative number.
int Data_GetIntDirect(std::span<const uint8_t> buffer, int offset, int width);
int Data_GetInt(std::span<const uint8_t> buffer, int width);
/// Copies n bytes at the offset into Data_binData and ends it with a 0; the cursor stays.
void Data_GetStrDirect(std::span<const uint8_t> buffer, int offset, int n);

/// Option words an item record carries for an option count: two options share a word.
int Data_OptionWords(int optionCount);
/// The option count as the record's head and body words give it (money has none).
int Data_OptionCountOf(uint32_t head, uint32_t body);

/// Writes the record of an item (or of none, for -1); answers the bytes written: 4, 8, 12, 16 or 20.
int Data_SaveItem(std::span<uint8_t> buffer, int item);
/// Reads one record into a new pool item and repairs it; the index, or -1 for no item, a full pool
/// or a record the repair throws away. The whole record is consumed in every case, and at most the
/// three option words an item has room for are kept.
int Data_LoadItem(std::span<const uint8_t> buffer);
/// Steps over one record without taking an item; answers its data id, or -1 for no item.
int Data_SkipItem(std::span<const uint8_t> buffer);
