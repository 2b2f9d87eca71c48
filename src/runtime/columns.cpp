/*
 * Unpacks elements of data columns and joins two media texts. Getters on media blocks fetch bytes
 * through blockByte, which turns an index outside the block into 0; those on compiled arrays index
 * the pointer directly, so the caller must keep i inside the array. packedElement and
 * bigEndianElement do the unpacking for both, except where a compiled column already holds one
 * element an int.
 */
#include "runtime/columns.h"

#include <span>

#include "runtime/media_arena.h"

namespace {

/// Byte i of a block as 0-255; 0 past its end.
unsigned blockByte(MediaHandle block, int i) {
    const std::span<const uint8_t> bytes = WV_mediaBytes(block);
    return i >= 0 && static_cast<size_t>(i) < bytes.size() ? bytes[static_cast<size_t>(i)] : 0u;
}

/// Element i of `bits`-wide elements packed from the top of each byte.
unsigned packedElement(unsigned byte, int bits, int i) {
    const int perByte = 8 / bits;
    // With bits 2 and i 5 the element is the second of its byte: the shift is 8 - 2 * 2 = 4, which
    // brings bits 5 and 4 to the bottom.
    const int shift = 8 - bits * (i % perByte + 1);
    return (byte >> shift) & ((1u << bits) - 1);
}

template <class ReadByte>
int bigEndianElement(ReadByte readByte, int size, int i) {
    uint32_t value = 0;
    for (int k = 0; k < size; ++k) value = value << 8 | readByte(i * size + k);
    return static_cast<int>(value);
}

int textLength(MediaHandle text) {
    return static_cast<int>(WV_mediaText(text).size());
}

}  // namespace

int DEF_GetBit1(MediaHandle column, int i) {
    return packedElement(blockByte(column, i / 8), 1, i);
}
int DEF_GetBit2(MediaHandle column, int i) {
    return packedElement(blockByte(column, i / 4), 2, i);
}
int DEF_GetBit4(MediaHandle column, int i) {
    return packedElement(blockByte(column, i / 2), 4, i);
}

int DEF_GetByte(MediaHandle column, int size, int i) {
    return bigEndianElement([&](int at) { return blockByte(column, at); }, size, i);
}

int DEF_GetBit1_Iphone(const uint8_t* bytes, int i) {
    return packedElement(bytes[i / 8], 1, i);
}

int DEF_GetByte_Iphone(const uint8_t* bytes, int size, int i) {
    return bigEndianElement([&](int at) { return static_cast<unsigned>(bytes[at]); }, size, i);
}

int IPhone_DEF_GetBit4(const int* ints, int i) {
    return ints[i];
}

int DEF_GetDmgLoc(int n) {
    int m = n + 1, extra = 0;
    // Up to m 5 the result is a triangular number. For n 5, m is 6 and extra 8, so the result is
    // 15 + 8 = 23.
    if (m > 5) {
        extra = 8 * m - 40;
        m = 5;
    }
    return m * (m + 1) / 2 + extra;
}

MediaHandle _StrAdd(MediaHandle a, MediaHandle b) {
    const int la = textLength(a), lb = textLength(b);
    const int32_t need = la + lb + 1;
    if (WV_mediaCapacity(a) >= need) {
        MemCpyMedia(a, la, b, 0, lb);
        WV_mediaBytes(a)[static_cast<size_t>(la + lb)] = 0;
        return a;
    }
    const MediaHandle joined = WV_mediaAlloc(need);
    if (!joined) return a;
    MemCpyMedia(joined, 0, a, 0, la);
    MemCpyMedia(joined, la, b, 0, lb);
    WV_mediaBytes(joined)[static_cast<size_t>(la + lb)] = 0;
    // Freed only after the copy, because a's text is read from this block.
    WV_mediaFree(a);
    return joined;
}
