/*
 * Steps one 64-bit random state and draws bounded numbers and dice sums from it, next to integer
 * helpers that give fixed results where plain C++ arithmetic would be undefined. RandSeed, Rand
 * and Dice_Play share that state, so the same seed and the same order of calls repeat the same
 * numbers.
 */
#include "runtime/random.h"

#include <utility>

uint64_t WV_nRndSeed = 0;

namespace {

constexpr uint64_t kMultiplier = 1103515245u;
constexpr uint64_t kIncrement = 12345u;

uint32_t nextRandom() {
    // The state wraps modulo 2^64 and the result is its bits 32 to 62, as the low bits of such a
    // generator repeat quickly. After seed 0 the first state is 12345, so the first result is 0.
    WV_nRndSeed = WV_nRndSeed * kMultiplier + kIncrement;
    return static_cast<uint32_t>(WV_nRndSeed >> 32) & 0x7FFFFFFFu;
}

int32_t wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

int32_t shiftRight(int32_t value, int32_t count) {
    const int n = count & 255;
    return value >> (n > 31 ? 31 : n);
}

int32_t shiftLeft(int32_t value, int32_t count) {
    const int n = count & 255;
    return n > 31 ? 0 : wrap(static_cast<uint32_t>(value) << n);
}

int32_t divide(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return wrap(0u - static_cast<uint32_t>(a));  // INT_MIN / -1 wraps
    return a / b;
}

int32_t remainder(int32_t a, int32_t b) {
    if (b == 0) return a;
    // INT_MIN % -1 is undefined in C++, so the answer is given directly.
    if (b == -1) return 0;
    return a % b;
}

/// One element of ArrayToArray; false for an unknown op.
bool apply(int op, int32_t& d, int32_t s) {
    const auto ud = static_cast<uint32_t>(d);
    const auto us = static_cast<uint32_t>(s);
    switch (op) {
    case kArrayCopy: d = s; break;
    case kArrayAdd: d = wrap(ud + us); break;
    case kArraySub: d = wrap(ud - us); break;
    case kArrayMul: d = wrap(ud * us); break;
    case kArrayDiv: d = divide(d, s); break;
    case kArrayMod: d = remainder(d, s); break;
    case kArrayAnd: d = d & s; break;
    case kArrayOr: d = d | s; break;
    case kArrayNot: d = ~s; break;
    case kArrayXor: d = d ^ s; break;
    case kArrayShiftRight: d = shiftRight(d, s); break;
    case kArrayShiftLeft: d = shiftLeft(d, s); break;
    default: return false;
    }
    return true;
}

}  // namespace

void RandSeed(int s) {
    WV_nRndSeed = static_cast<uint64_t>(static_cast<int64_t>(s));
}

int Rand(int a, int b) {
    if (b < a) std::swap(a, b);
    const uint32_t r = nextRandom();
    if (a == b) return a;
    // Rand(10, 3) swaps to 3 and 10, so the range is 7 and an r of 16 gives 5. Unsigned arithmetic
    // also holds ranges wider than an int.
    const uint32_t range = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
    return wrap(static_cast<uint32_t>(a) + r % range);
}

int Dice_Play(int a, int b, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += Rand(a, b + 1);
    return sum;
}

int Abs(int x) {
    return x < 0 ? wrap(0u - static_cast<uint32_t>(x)) : x;
}

int Max(int a, int b) {
    return b > a ? b : a;
}

int Min(int a, int b) {
    return b < a ? b : a;
}

void ArrayToArray(int32_t* dst, const int32_t* src, int n, int op) {
    for (int i = 0; i < n; ++i) {
        if (!apply(op, dst[i], src[i])) return;
    }
}
