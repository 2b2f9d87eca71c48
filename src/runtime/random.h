#pragma once

// The game's random numbers and small integer helpers.

#include <cstdint>

/// The random state.
extern uint64_t WV_nRndSeed;

/// Sets the state to s, sign-extended.
void RandSeed(int s);
/// A number in [min, max) of the two bounds, or the bound when they are equal. The state advances on
/// every call, also for equal bounds.
int Rand(int a, int b);
/// The sum of n throws of a die showing a to b, both included; 0 for n below 1.
int Dice_Play(int a, int b, int n);

int Abs(int x);
/// a when they are equal.
int Max(int a, int b);
int Min(int a, int b);

/// Element-wise operations of ArrayToArray.
enum ArrayOp : int {
    kArrayCopy = 0,
    kArrayAdd = 1,
    kArraySub = 2,
    kArrayMul = 3,
    kArrayDiv = 4,  // truncating; a zero divisor gives 0
    kArrayMod = 5,  // sign of the dividend; a zero divisor keeps the dividend
    kArrayAnd = 6,
    kArrayOr = 7,
    kArrayNot = 8,  // NOT of the source
    kArrayXor = 9,
    kArrayShiftRight = 10,  // arithmetic, by (src & 255), a count above 31 acting as 31
    kArrayShiftLeft = 11,   // by (src & 255), 0 for a count above 31
};
/// dst[i] = dst[i] op src[i] for i in 0..n-1, wrapping like 32-bit words. Any other op changes
/// nothing.
void ArrayToArray(int32_t* dst, const int32_t* src, int n, int op);
