#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/byte_stream.h"

// Packed resources: a 2-byte little-endian packed length, then flag bytes, each governing the next
// eight items from its lowest bit up. A set bit is a literal byte; a clear bit a 2-byte back reference
// (distance 0-1023, length 3-66) into the output already written. Bytes before the output's start
// read as zero.

inline constexpr int kLzssMaxDistance = 1023;
inline constexpr int kLzssMinLength = 3;
inline constexpr int kLzssMaxLength = 66;

/// Unpacks a stream without its length prefix into `out`, stopping when `out` is full or the stream
/// ends. Returns the bytes written.
size_t lzssDecode(ByteView packed, std::span<uint8_t> out);

/// Packs `data` with its length prefix. Empty when the packed size does not fit the 16-bit prefix.
Bytes lzssEncode(ByteView data);

/// Copies n bytes front to back from source + pos into dst; what lies beyond either is not copied.
void WV_readResource(ByteView source, size_t pos, std::span<uint8_t> dst, uint16_t n);

/// Unpacks the length-prefixed stream at source + pos into `out`. Returns the bytes written.
size_t WV_readResourceLzss(ByteView source, size_t pos, std::span<uint8_t> out);
