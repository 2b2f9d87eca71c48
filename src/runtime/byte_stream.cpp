/*
 * Reads and appends fixed-width fields in byte buffers. Number and text reads all go through
 * bytes(), so they share its bounds check and its lasting failure.
 */
#include "runtime/byte_stream.h"

void ByteReader::seek(size_t position) {
    if (position > bytes_.size()) ok_ = false;
    // After a failure even a valid seek lands at the end, so remaining() stays 0.
    position_ = ok_ ? position : bytes_.size();
}

ByteView ByteReader::bytes(size_t count) {
    if (count > remaining()) {
        ok_ = false;
        position_ = bytes_.size();
        return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

uint32_t ByteReader::bigEndian(int width) {
    uint32_t value = 0;
    // A short field comes back empty, so the result is 0, never a partial number.
    for (const uint8_t next : bytes(width)) value = value << 8 | next;
    return value;
}

uint32_t ByteReader::littleEndian(int width) {
    uint32_t value = 0;
    const ByteView field = bytes(width);
    for (size_t i = field.size(); i-- > 0;) value = value << 8 | field[i];
    return value;
}

std::string_view ByteReader::text(size_t width) {
    const ByteView field = bytes(width);
    const std::string_view whole(reinterpret_cast<const char*>(field.data()), field.size());
    // With no zero byte, find gives npos and the whole field is kept.
    return whole.substr(0, whole.find('\0'));
}

void appendBigEndian(Bytes& out, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendLittleEndian(Bytes& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendBytes(Bytes& out, ByteView bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendText(Bytes& out, std::string_view text, size_t width) {
    // Taken before appending, so resize pads short text: "abc" in width 5 gains two zeros.
    const size_t end = out.size() + width;
    appendBytes(out, asBytes(text.substr(0, width)));
    out.resize(end);
}
