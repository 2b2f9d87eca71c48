#pragma once

#include <cstdint>
#include <type_traits>

// Fields are inclusive bit ranges of a 32-bit word. They read back unsigned, and a value too wide for
// its field loses its high bits: -1 in six bits is 63.

constexpr uint32_t Int_GetOPVal(int hi, int lo) {
    return (~0u >> (31 - hi + lo)) << lo;
}

constexpr int Int_GetValue(uint32_t word, int hi, int lo) {
    return static_cast<int>((word & Int_GetOPVal(hi, lo)) >> lo);
}

[[nodiscard]] constexpr uint32_t Int_SetValue(uint32_t word, int hi, int lo, int value) {
    const uint32_t mask = Int_GetOPVal(hi, lo);
    return (word & ~mask) | ((static_cast<uint32_t>(value) << lo) & mask);
}

/// Names one field of a packed word: `using EnchantLevel = BitField<11, 7>;`.
template <int Hi, int Lo = Hi, class T = int>
struct BitField {
    static_assert(31 >= Hi && Hi >= Lo && Lo >= 0);
    /// All bits set, which many fields use for "none".
    static constexpr int kMax = Int_GetValue(~0u, Hi, Lo);

    static constexpr T get(uint32_t word) { return static_cast<T>(Int_GetValue(word, Hi, Lo)); }
    static constexpr void set(uint32_t& word, T value) {
        word = Int_SetValue(word, Hi, Lo, static_cast<int>(value));
    }
};

template <int Bit>
using BitFlag = BitField<Bit, Bit, bool>;

/// What a field of the given width keeps of a value.
template <int Bits>
constexpr int lowBits(int value) {
    return Int_GetValue(static_cast<uint32_t>(value), Bits - 1, 0);
}

/// A set of enumerators, each standing for the bit of its own number.
template <class E>
class Flags {
public:
    using Flag = E;

    constexpr Flags() = default;
    constexpr explicit Flags(uint32_t bits) : bits_(bits) {}
    template <class... More>
    constexpr Flags(E first, More... more) : bits_((bit(first) | ... | bit(more))) {}

    constexpr bool has(E flag) const { return (bits_ & bit(flag)) != 0; }
    constexpr bool hasAny(Flags others) const { return (bits_ & others.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr uint32_t bits() const { return bits_; }

    constexpr void set(E flag, bool on = true) { bits_ = on ? bits_ | bit(flag) : bits_ & ~bit(flag); }
    constexpr void clear(E flag) { set(flag, false); }

    constexpr Flags operator|(Flags others) const { return Flags(bits_ | others.bits_); }
    constexpr bool operator==(const Flags&) const = default;

private:
    static constexpr uint32_t bit(E flag) { return 1u << static_cast<int>(flag); }

    uint32_t bits_ = 0;
};
