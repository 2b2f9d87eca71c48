#include "game/data/column.h"

#include <deque>
#include <string>
#include <vector>

#include "runtime/media_arena.h"

namespace {
// Elements narrower than a byte fill each byte from its most significant bits; wider ones are
// big-endian. This is the layout of the archive's columns and of the compiled-in ones alike.
uint32_t elementBits(std::span<const uint8_t> bytes, int bits, int row) {
    const auto index = static_cast<size_t>(row);
    if (bits < 8) {
        const size_t perByte = 8 / static_cast<size_t>(bits);
        const size_t byte = index / perByte;
        if (byte >= bytes.size()) return 0;
        const int shift = 8 - bits * static_cast<int>(index % perByte + 1);
        return (bytes[byte] >> shift) & ((1u << bits) - 1);
    }
    const size_t size = static_cast<size_t>(bits) / 8;
    if ((index + 1) * size > bytes.size()) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[index * size + i];
    return value;
}

int widen(uint32_t value, Width width) {
    if (!width.isSigned || width.bits >= 32) return static_cast<int>(value);
    const uint32_t sign = 1u << (width.bits - 1);
    return static_cast<int>((value ^ sign) - sign);
}
}  // namespace

size_t columnByteSize(Width width, int rows) {
    return (static_cast<size_t>(rows) * static_cast<size_t>(width.bits) + 7) / 8;
}

int readColumnElement(std::span<const uint8_t> bytes, Width width, int row) {
    if (row < 0) return 0;
    return widen(elementBits(bytes, width.bits, row), width);
}

int NumberColumn::at(int row) const {
    if (!table.contains(row)) return options.blank;
    if (options.compiled) {
        if (!compiledBytes) return options.blank;
        return readColumnElement({compiledBytes, columnByteSize(width, table.rows)}, width, row);
    }
    const std::span<uint8_t> bytes = WV_mediaBytes(handle);
    return readColumnElement(bytes, width, row);
}

std::string NumberColumn::name() const {
    return std::string(table.name) + "_" + std::string(field);
}

std::string TextColumnBase::name() const {
    if (field.empty()) return std::string(table.name);
    return std::string(table.name) + "_" + std::string(field);
}

namespace detail {
EnumNames parseEnumNames(std::string_view signature) {
    // The signature ends "[with auto ...Values = {Name::A, Name::B, (Name)2, ...}]" from GCC and
    // "[Values = <Name::A, Name::B, (Name)2, ...>]" from clang; a value without an enumerator is
    // spelt as a cast and gets an empty name.
    // A deque never moves what it holds, so every span handed out stays valid.
    static std::deque<std::vector<std::string_view>> keep;
    auto* names = &keep.emplace_back();
    const size_t values = signature.find("Values = ");
    const size_t open = values == std::string_view::npos ? values : signature.find_first_of("{<", values);
    const size_t close = signature.find_last_of("}>");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    std::string_view list = signature.substr(open + 1, close - open - 1);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        std::string_view name;
        if (!item.empty() && item.front() != '(') {
            const size_t colon = item.rfind("::");
            name = colon == std::string_view::npos ? item : item.substr(colon + 2);
        }
        names->push_back(name);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return {names->data(), names->size()};
}
}  // namespace detail
