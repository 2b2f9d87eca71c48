#pragma once

#include <cstdint>

/// A block of the media arena: a text, an image, a table column or a work buffer. Whoever holds the
/// variable owns the block, and sizes and frees it with SetMediaSize. The default is "no block", which
/// reads as an empty text and draws nothing.
struct MediaHandle {
    int32_t offset = 0;

    constexpr explicit operator bool() const { return offset != 0; }
    constexpr bool operator==(const MediaHandle&) const = default;
};
