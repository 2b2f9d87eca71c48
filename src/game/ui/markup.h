#pragma once

#include <string_view>

#include "runtime/media_handle.h"

// The inline markup of game texts, read byte by byte over UTF-8:
//   &            line break (an ordinary character at byte 0 or after a '$')
//   $<digit>     colour code; $0 returns to the layout's default colour
//   $Onn         option marker, option number nn in two digits
//   $B<digit>    indent of digit x 19 pixels until the next break
//   $<other>     colour code with the invalid colour -1
//   ^<byte>      two bytes that stay in the line but never break it and are not drawn

namespace Markup {
inline constexpr char kBreak = '&';
inline constexpr char kCode = '$';
inline constexpr char kGlue = '^';
inline constexpr char kOptionCode = 'O';
inline constexpr char kIndentCode = 'B';
/// Bytes of each kind of code, the '$' included.
inline constexpr int kColourCodeBytes = 2;
inline constexpr int kIndentCodeBytes = 3;
inline constexpr int kOptionCodeBytes = 4;
inline constexpr int kIndentStep = 19;
/// The highest option number a marker may carry; markers above it are ignored.
inline constexpr int kLastOption = 27;
/// The colour of an unknown code.
inline constexpr int kInvalidColour = -1;
}  // namespace Markup

/// Palette indices that the markup and the window kit choose by meaning.
namespace Palette {
enum Id : int {
    White = 0,
    Grey = 2,
    Black = 3,
    OnWhiteDark = 19,
    Readable = 55,
    Collected = 92,
    Warning = 109,
    OwnRankingRow = 129,
    Highlight = 137,
};
}

/// Scratch texts shared by every module; a nested text is built in strTemp1 and strTemp2, never in
/// the string that is also an argument.
extern MediaHandle g_strCommon;
extern MediaHandle strTemp1;
extern MediaHandle strTemp2;
/// A scratch int whose value nobody reads.
extern int g_nReturn;

/// Bytes of the UTF-8 character whose first byte is `lead`; a byte that is no lead byte is one.
int Utf8CharBytes(unsigned char lead);
/// Bytes of the character at `pos`, never reaching past the end of `text` or into a byte that does
/// not continue it.
int Utf8CharBytesAt(std::string_view text, int pos);
/// Bytes of the markup code starting with the '$' at `pos`, cut at the end of the text.
int Markup_CodeBytes(std::string_view text, int pos);
/// The option number of the marker at `pos` (each digit read as its byte AND 0xCF), or -1 when it
/// is above the last option or the marker is cut off.
int Markup_OptionNumber(std::string_view text, int pos);

/// Palette index of a colour code character: '0' the default, '2' and '8' fixed, the other digits
/// from StrClr_nColor, anything else -1.
int StrClr_GetCodeColor(int ch, int defaultColour);
/// Writes the two-byte code of colour number n (0-9) into g_strCommon.
void StrClr_GetFormat(int n);

/// Frees the scratch texts; for a new game in the same process.
void Markup_Reset();
