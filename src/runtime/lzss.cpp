/*
 * Packs and unpacks bytes as literals and copies of earlier output. A flag byte precedes each
 * group of up to eight items, lowest bit first: 1 marks a literal byte, 0 a two-byte copy.
 * lzssEncode puts a two-byte little-endian length in front, which lzssDecode does not expect;
 * WV_readResourceLzss reads it and passes on only the items.
 */
#include "runtime/lzss.h"

#include <algorithm>

namespace {

// Flag bytes are loaded with eight ones above them. Each item shifts the word right, and after
// eight shifts this bit is 0, which calls for the next flag byte.
constexpr unsigned kFlagsCounter = 0x100;

struct Match {
    int distance = 0;
    int length = 0;
};

/// The longest earlier copy of the bytes at `pos`, searching the nearest first.
Match longestMatch(ByteView data, size_t pos) {
    Match best;
    const size_t limit = std::min<size_t>(kLzssMaxLength, data.size() - pos);
    // Too few bytes remain for the shortest copy, so they become literals.
    if (limit < static_cast<size_t>(kLzssMinLength)) return best;
    const size_t farthest = std::min<size_t>(kLzssMaxDistance, pos);
    for (size_t distance = 1; distance <= farthest; ++distance) {
        const uint8_t* from = data.data() + pos - distance;
        const uint8_t* here = data.data() + pos;
        size_t length = 0;
        // The copy may overlap the bytes it produces, as the decoder reads them one at a time.
        while (length < limit && from[length] == here[length]) ++length;
        // Only a longer match replaces the best one, so among equals the nearest stays.
        if (static_cast<int>(length) > best.length) {
            best = {static_cast<int>(distance), static_cast<int>(length)};
            if (length == limit) break;
        }
    }
    // The length is stored less kLzssMinLength, so a shorter copy cannot be written.
    if (best.length < kLzssMinLength) return {};
    return best;
}

}  // namespace

size_t lzssDecode(ByteView packed, std::span<uint8_t> out) {
    size_t in = 0, written = 0;
    unsigned flags = 0;
    while (written < out.size()) {
        flags >>= 1;
        if ((flags & kFlagsCounter) == 0) {
            // Input that ends early stops decoding; the return value tells how many bytes were
            // produced.
            if (in >= packed.size()) break;
            flags = packed[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= packed.size()) break;
            out[written++] = packed[in++];
            continue;
        }
        if (in + 2 > packed.size()) break;
        const unsigned b0 = packed[in], b1 = packed[in + 1];
        in += 2;
        // The distance has 10 bits, the upper two at the top of b1. Distance 300 is stored as 44
        // and 1: 44 + 256 = 300.
        const size_t distance = b0 + 256 * (b1 >> 6);
        const size_t length = (b1 & 0x3F) + kLzssMinLength;
        // Copies byte by byte, so distance 1 repeats the last byte. A copy that runs past the end
        // of out is cut short.
        for (size_t i = 0; i < length && written < out.size(); ++i, ++written) {
            // Before the output's start, and the byte not yet written (distance 0), read as zero.
            out[written] = distance == 0 || distance > written ? 0 : out[written - distance];
        }
    }
    return written;
}

Bytes lzssEncode(ByteView data) {
    // Two bytes are held for the length, filled in at the end.
    Bytes out{0, 0};
    size_t flagsAt = 0;
    // Starting at 8 makes the first item open a flag byte; empty data gets none.
    int items = 8;
    for (size_t pos = 0; pos < data.size();) {
        if (items == 8) {
            // Kept as an index, because push_back may move the buffer.
            flagsAt = out.size();
            out.push_back(0);
            items = 0;
        }
        const Match match = longestMatch(data, pos);
        if (match.length == 0) {
            out[flagsAt] |= static_cast<uint8_t>(1u << items);
            out.push_back(data[pos]);
            ++pos;
        } else {
            out.push_back(static_cast<uint8_t>(match.distance & 0xFF));
            out.push_back(
                static_cast<uint8_t>(((match.distance >> 8) << 6) | (match.length - kLzssMinLength)));
            pos += static_cast<size_t>(match.length);
        }
        ++items;
    }
    const size_t packedLength = out.size() - 2;
    // The length must fit 16 bits; otherwise the result is empty, without even the length bytes.
    if (packedLength > 0xFFFF) return {};
    out[0] = static_cast<uint8_t>(packedLength & 0xFF);
    out[1] = static_cast<uint8_t>(packedLength >> 8);
    return out;
}

void WV_readResource(ByteView source, size_t pos, std::span<uint8_t> dst, uint16_t n) {
    if (pos > source.size()) return;
    // Copies less than n when the source or destination is shorter, and does not report it.
    const size_t count = std::min<size_t>({n, source.size() - pos, dst.size()});
    // Front to back, one byte at a time: the destination may be the source itself, a little lower.
    for (size_t i = 0; i < count; ++i) dst[i] = source[pos + i];
}

size_t WV_readResourceLzss(ByteView source, size_t pos, std::span<uint8_t> out) {
    ByteReader reader(source, pos);
    const uint32_t packedLength = reader.littleEndian(2);
    if (!reader.ok()) return 0;
    // A stored length beyond the source is cut to what is there. The subtraction cannot wrap,
    // since the reader has just read two bytes at pos.
    const ByteView packed = source.subspan(pos + 2, std::min<size_t>(packedLength, source.size() - pos - 2));
    return lzssDecode(packed, out);
}
