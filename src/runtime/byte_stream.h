#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// Reads bytes that came from outside. Past the end it answers zeros and `ok` turns false for good,
/// so a caller may read a whole record and test once.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes, size_t position = 0) : bytes_(bytes) { seek(position); }

    bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }

    void seek(size_t position);
    void skip(size_t count) { bytes(count); }

    int byte() { return static_cast<int>(bigEndian(1)); }
    uint32_t bigEndian(int width);
    uint32_t littleEndian(int width);
    /// Empty when fewer than `count` are left.
    ByteView bytes(size_t count);
    /// A field of fixed width, up to its first zero byte.
    std::string_view text(size_t width);

private:
    ByteView bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

void appendBigEndian(Bytes& out, uint32_t value, int width);
void appendLittleEndian(Bytes& out, uint32_t value, int width);
void appendBytes(Bytes& out, ByteView bytes);
/// A field of fixed width, cut or padded with zeros.
void appendText(Bytes& out, std::string_view text, size_t width);
