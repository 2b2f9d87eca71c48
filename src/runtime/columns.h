#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/media_handle.h"

// Packed data columns: elements of 1, 2 or 4 bits, the first in the most significant bits of its
// byte, or of 1 to 4 whole bytes, big-endian. They lie in media blocks, or in arrays compiled into
// the program (the _Iphone readers). Reads past the end of a block give 0.

int DEF_GetBit1(MediaHandle column, int i);
int DEF_GetBit2(MediaHandle column, int i);
int DEF_GetBit4(MediaHandle column, int i);
/// Element i of `size`-byte big-endian elements; a 4-byte element with its top bit set is negative.
int DEF_GetByte(MediaHandle column, int size, int i);

int DEF_GetBit1_Iphone(const uint8_t* bytes, int i);
int DEF_GetByte_Iphone(const uint8_t* bytes, int size, int i);
/// Compiled 4-bit columns hold one element an int.
int IPhone_DEF_GetBit4(const int* ints, int i);

/// How far a floating damage figure has risen at its n-th frame: 1, 3, 6, 10, 15, then 8 a frame.
int DEF_GetDmgLoc(int n);

/// Appends text b to text a. a's block may move: store the result back (a = _StrAdd(a, b)). When the
/// arena cannot hold the result, a is returned unchanged.
MediaHandle _StrAdd(MediaHandle a, MediaHandle b);
