/*
 * Measures UTF-8 characters and inline markup codes for code that steps through a text by byte
 * position, and turns colour code characters into palette indices. For a position inside the text,
 * the functions that take one never answer a length past its end. The scratch texts that other
 * modules build strings in live here too.
 */
#include "game/ui/markup.h"

#include "game/data/ids/phrases.h"
#include "game/data/tables/texts.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"

MediaHandle g_strCommon;
MediaHandle strTemp1;
MediaHandle strTemp2;
int g_nReturn = 0;

namespace {

constexpr int kFixedHighlightCode = '2';
constexpr int kFixedWarningCode = '8';
constexpr int kDefaultCode = '0';

bool continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

int Utf8CharBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    if ((lead & 0xFE) == 0xFC) return 6;
    return 1;  // a continuation byte or 0xFE, 0xFF standing alone
}

int Utf8CharBytesAt(std::string_view text, int pos) {
    const int size = static_cast<int>(text.size());
    if (pos >= size) return 0;
    const int wanted = Utf8CharBytes(static_cast<unsigned char>(text[pos]));
    int bytes = 1;
    // Stops at the first byte that does not continue the character: a three-byte lead followed by
    // 'A' counts as one byte, so the 'A' is not swallowed.
    while (bytes < wanted && pos + bytes < size && continues(static_cast<unsigned char>(text[pos + bytes])))
        ++bytes;
    return bytes;
}

int Markup_CodeBytes(std::string_view text, int pos) {
    const int size = static_cast<int>(text.size());
    int bytes = Markup::kColourCodeBytes;
    if (pos + 1 < size) {
        if (text[pos + 1] == Markup::kOptionCode) bytes = Markup::kOptionCodeBytes;
        if (text[pos + 1] == Markup::kIndentCode) bytes = Markup::kIndentCodeBytes;
    }
    // A code cut off by the end is shortened: "$O2" as the last bytes gives 3, not 4.
    return pos + bytes <= size ? bytes : size - pos;
}

int Markup_OptionNumber(std::string_view text, int pos) {
    if (pos + Markup::kOptionCodeBytes > static_cast<int>(text.size())) return -1;
    // The mask clears the 0x30 of an ASCII digit, so '2' (0x32) becomes 2. "$O27" gives 27, while
    // "$O28" exceeds the last option and gives -1.
    const int tens = static_cast<unsigned char>(text[pos + 2]) & 0xCF;
    const int units = static_cast<unsigned char>(text[pos + 3]) & 0xCF;
    const int n = 10 * tens + units;
    return n <= Markup::kLastOption ? n : -1;
}

int StrClr_GetCodeColor(int ch, int defaultColour) {
    if (ch == kDefaultCode) return defaultColour;
    if (ch == kFixedHighlightCode) return Palette::Highlight;
    if (ch == kFixedWarningCode) return Palette::Warning;
    if (ch >= '1' && ch <= '9') return StrClr_nColor[ch - '0'] & 0xFF;
    return Markup::kInvalidColour;
}

void StrClr_GetFormat(int n) {
    StrCpy(g_strCommon, WV_CONST_STRING[Phrase::ColourCode]);
    // Without a code of its own the colour keeps the fixed text's character: a bare '$' would take
    // the next character of the text as its code.
    if (!StrClr.contains(n) || StrLen(g_strCommon) < 2) return;
    // A stored code of 0 means the colour has none.
    const int code = StrClr_nCode[n] & 0xFF;
    if (code != 0) PutChar(g_strCommon, 1, code);
}

void Markup_Reset() {
    for (MediaHandle* text : {&g_strCommon, &strTemp1, &strTemp2}) SetMediaSize(*text, 0);
    g_nReturn = 0;
}
