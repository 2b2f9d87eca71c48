/*
 * Pins down the random generator, the dice and integer helpers built around it, and the
 * element-wise array operations. Random tests seed the shared state WV_nRndSeed first, so their
 * draws repeat from run to run. The array tests fix the results where plain C++ arithmetic would
 * be undefined, such as overflow, division by zero and oversized shifts.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

TEST(Random, SequenceFromAKnownSeed) {
    RandSeed(0);
    EXPECT_EQ(Rand(0, 100), 0);  // the first state, 12345, has a zero high word
    EXPECT_EQ(WV_nRndSeed, 12345u);
    // The state keeps all 64 bits: a 32-bit state would give other numbers from here on.
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(Rand(0, 1000));
    EXPECT_EQ(got, (std::vector<int>{171, 165, 385, 158}));

    RandSeed(-1);  // sign-extended
    // Widening without the sign would leave the upper 32 bits zero and start a different sequence.
    EXPECT_EQ(WV_nRndSeed, ~uint64_t{0});
}

TEST(Random, BoundsInEitherOrder) {
    RandSeed(77);
    for (int i = 0; i < 200; ++i) {
        // Bounds may come in either order; the lower one can be drawn and the higher one cannot,
        // so the results are 3 to 9.
        const int r = Rand(10, 3);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 9);
    }
    const uint64_t before = WV_nRndSeed;
    EXPECT_EQ(Rand(5, 5), 5);
    EXPECT_NE(WV_nRndSeed, before);           // equal bounds still advance the state
    const int wide = Rand(INT_MIN, INT_MAX);  // the range does not fit an int
    EXPECT_LT(wide, INT_MAX);
}

TEST(Random, DiceIncludeBothFaces) {
    RandSeed(5);
    int low = INT_MAX, high = INT_MIN;
    for (int i = 0; i < 400; ++i) {
        // Two dice with faces -2 to 2. Both extremes need the same face twice, about 1 throw in
        // 25, so 400 throws leave ample room for each to appear.
        const int sum = Dice_Play(-2, 2, 2);
        low = std::min(low, sum);
        high = std::max(high, sum);
    }
    EXPECT_EQ(low, -4);
    EXPECT_EQ(high, 4) << "the top face is thrown too";
    EXPECT_EQ(Dice_Play(1, 6, 0), 0);
}

TEST(Random, IntegerHelpers) {
    EXPECT_EQ(Abs(-4), 4);
    // The positive counterpart of INT_MIN does not fit an int, so the value comes back unchanged.
    EXPECT_EQ(Abs(INT_MIN), INT_MIN);
    EXPECT_EQ(Max(2, 9), 9);
    EXPECT_EQ(Min(2, 9), 2);
}

TEST(ArrayOps, EveryOperation) {
    // Overflow wraps. Dividing by 0 gives 0, while the remainder by 0 keeps the dividend. Shifts
    // by 32 or more push out all the bits, leaving 0 or copies of the sign, and an unknown
    // operation such as 12 leaves the destination alone.
    const struct {
        int op;
        int32_t dst, src, result;
    } cases[] = {
        {kArrayCopy, 5, 9, 9},
        {kArrayAdd, INT_MAX, 1, INT_MIN},
        {kArraySub, INT_MIN, 1, INT_MAX},
        {kArrayMul, 0x10000, 0x10000, 0},
        {kArrayDiv, -7, 2, -3},
        {kArrayDiv, 7, 0, 0},
        {kArrayDiv, INT_MIN, -1, INT_MIN},
        {kArrayMod, -7, 2, -1},
        {kArrayMod, 7, 0, 7},
        {kArrayMod, INT_MIN, -1, 0},
        {kArrayAnd, 0b1100, 0b1010, 0b1000},
        {kArrayOr, 0b1100, 0b1010, 0b1110},
        {kArrayNot, 123, 0, -1},
        {kArrayXor, 0b1100, 0b1010, 0b0110},
        {kArrayShiftRight, -16, 2, -4},
        {kArrayShiftRight, -16, 40, -1},
        {kArrayShiftRight, 16, 0x102, 4},  // only the low byte counts
        {kArrayShiftLeft, 1, 31, INT_MIN},
        {kArrayShiftLeft, 1, 32, 0},
        {12, 5, 9, 5},
    };
    for (const auto& c : cases) {
        int32_t dst[2] = {c.dst, 77};
        const int32_t src[2] = {c.src, 1};
        ArrayToArray(dst, src, 1, c.op);
        EXPECT_EQ(dst[0], c.result) << "op " << c.op << " on " << c.dst << ", " << c.src;
        EXPECT_EQ(dst[1], 77);  // n bounds the work
    }
}

}  // namespace
