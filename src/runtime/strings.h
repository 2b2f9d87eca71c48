#pragma once

// Strings and bytes of media blocks. A media string is UTF-8 ending at a 0 byte or at the end of its
// block, whichever comes first; "no block" is the empty string. Calls that size their destination
// write nothing when the arena cannot supply the size. A destination may be one of the sources: the
// source is read before the destination is sized.

#include <cstdint>
#include <string_view>

#include "runtime/media_handle.h"

/// The text of a media string, up to its terminator and never past its block.
std::string_view MediaText(MediaHandle s);

int StrLen(MediaHandle s);
/// Sizes dst to length + 1 and copies s into it.
void StrCpy(MediaHandle& dst, MediaHandle s);
/// The same from a plain text.
void StrCpy2(MediaHandle& dst, const char* text);
/// Sizes dst to count + 1 and copies at most count bytes of s from `start`; always terminated.
void StrSub(MediaHandle& dst, MediaHandle s, int start, int count);
/// Byte-wise comparison: negative, 0 or positive.
int StrCmp(MediaHandle a, MediaHandle b);
/// 1 when every byte is an ASCII letter or digit (also for the empty string), else 0.
int char_confirm(MediaHandle s);
/// The decimal digits at the start of s; no sign, 0 when there are none.
int AsciiToInt(MediaHandle s);
/// Sizes dst to the digits, a sign and the terminator, and writes n in decimal.
void IntToAscii(MediaHandle& dst, int n);

inline void StrCpy(MediaHandle* dst, MediaHandle s) {
    StrCpy(*dst, s);
}
inline void StrCpy2(MediaHandle* dst, const char* text) {
    StrCpy2(*dst, text);
}
inline void StrSub(MediaHandle* dst, MediaHandle s, int start, int count) {
    StrSub(*dst, s, start, count);
}
inline void IntToAscii(MediaHandle* dst, int n) {
    IntToAscii(*dst, n);
}

// Bytes. Positions outside a media block read 0 and are not written.

/// Byte i of a block, sign-extended.
int GetChar(MediaHandle h, int i);
/// Byte i of plain memory, sign-extended.
int GetChar2(const void* p, int i);
/// Stores the low byte of v at byte i of a block.
void PutChar(MediaHandle h, int i, int v);
/// Byte i of plain memory, 0-255.
int GetByte(const void* p, int i);
void PutByte(void* p, int i, int v);
/// Copies n bytes of block h to p + pos; the count copied (n, unless the block is shorter).
int PutBytes(void* p, int pos, MediaHandle h, int n);
/// Big-endian 16 bits, 0-65535.
int WV_ReadShortInt(const void* p);
/// Big-endian 32 bits at p + pos.
int GetInt32(const void* p, int pos);

// Templates. Number templates hold %d, %Nd and %0Nd (a blank or zero padded width) and %%; each
// placeholder takes the next number, and one beyond the numbers given is left as it stands. Name
// templates hold %s. Neither template nor argument may be dst.

/// Sizes dst to the template's length + 16 and fills in a.
void MakeStr1(MediaHandle& dst, MediaHandle format, int a);
/// ... + 31, with a and b.
void MakeStr2(MediaHandle& dst, MediaHandle format, int a, int b);
/// ... + 46, with a, b and c.
void MakeStr3(MediaHandle& dst, MediaHandle format, int a, int b, int c);
/// Sizes dst to both lengths + 1 and puts text in place of the first %s; later ones are dropped and
/// "%%" stays as it is.
void MakeStrStr(MediaHandle& dst, MediaHandle format, MediaHandle text);

inline void MakeStr1(MediaHandle* dst, MediaHandle format, int a) {
    MakeStr1(*dst, format, a);
}
inline void MakeStr2(MediaHandle* dst, MediaHandle format, int a, int b) {
    MakeStr2(*dst, format, a, b);
}
inline void MakeStr3(MediaHandle* dst, MediaHandle format, int a, int b, int c) {
    MakeStr3(*dst, format, a, b, c);
}
inline void MakeStrStr(MediaHandle* dst, MediaHandle format, MediaHandle text) {
    MakeStrStr(*dst, format, text);
}

// The device identifier, for the server clients and the save header.

/// Sizes dst to 50 zeroed bytes and copies the identifier into it as a terminated string.
void GetSysMin(MediaHandle& dst);
/// The same, copying all 50 bytes of the zero-padded identifier.
void GetSysMinEx(MediaHandle& dst);
inline void GetSysMin(MediaHandle* dst) {
    GetSysMin(*dst);
}
inline void GetSysMinEx(MediaHandle* dst) {
    GetSysMinEx(*dst);
}
