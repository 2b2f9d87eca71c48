/*
 * Reads and writes text and raw bytes held in media blocks. Text comes in through MediaText, which
 * stops at the terminator or the block's end. Most text results are first built in a std::string
 * of their own and then go to storeText, which sizes the destination, fetches its bytes and copies
 * with a terminator. That order lets a result outlive any change the sizing makes to the arena.
 * The number templates share makeNumbers and fillNumbers, and the two identifier calls share
 * copyIdentifier.
 */
#include "runtime/strings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "runtime/media_arena.h"

namespace {

/// Sizes dst for `text` and its terminator and copies it in; nothing when the arena is full.
void storeText(MediaHandle& dst, std::string_view text, int32_t size) {
    if (SetMediaSize(dst, size) == 0) return;
    const std::span<uint8_t> block = WV_mediaBytes(dst);
    // This also keeps block.size() - 1 below from wrapping around on an empty block.
    if (block.empty()) return;
    // Text longer than the size asked for is cut, leaving one byte for the terminator: a size of 4
    // takes at most 3 bytes of text.
    const size_t n = std::min(text.size(), block.size() - 1);
    std::memcpy(block.data(), text.data(), n);
    block[n] = 0;
}

void storeText(MediaHandle& dst, std::string_view text) {
    storeText(dst, text, static_cast<int32_t>(text.size()) + 1);
}

/// Bytes of the UTF-8 sequence a lead byte starts; 1 for any other byte.
size_t sequenceLength(uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    if ((lead & 0xFE) == 0xFC) return 6;
    return 1;
}

/// Copies the sequence at `at` whole, as far as the text goes, and returns where the next starts.
size_t copySequence(std::string_view text, size_t at, std::string& out) {
    // A sequence broken off by the end of the text is copied as far as it goes. Since `at` lies
    // inside the text, n is at least 1 and the callers' loops always advance.
    const size_t n = std::min(sequenceLength(static_cast<uint8_t>(text[at])), text.size() - at);
    out.append(text.substr(at, n));
    return at + n;
}

std::string decimal(int n) {
    // Through unsigned, so that -2147483648 has a magnitude too.
    uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    std::string digits;
    // The body runs once even for 0, which gives "0" and not an empty string. Digits come out
    // lowest first, so each goes in at the front: 120 builds "0", "20", "120".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) digits.insert(digits.begin(), '-');
    return digits;
}

/// Widths are at most 15 in the game's templates; a larger one is not honoured past this.
constexpr int kWidthLimit = 64;

struct Placeholder {
    size_t length = 0;  // bytes of the template it takes, 0 when there is none at `at`
    bool zeroPad = false;
    int width = 0;
};

/// A number placeholder "%d", "%Nd" or "%0Nd" at `at`.
Placeholder numberPlaceholder(std::string_view text, size_t at) {
    // For "%05d" at 0, the '0' sets zeroPad, the 5 becomes the width, and the 'd' at index 3 gives
    // length 4.
    Placeholder found;
    size_t i = at + 1;
    if (i < text.size() && text[i] == '0') {
        found.zeroPad = true;
        ++i;
    }
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Clamping at each digit keeps the product small however many digits follow: 999 goes 9,
        // 64, 64.
        found.width = std::min(found.width * 10 + (text[i] - '0'), kWidthLimit);
        ++i;
    }
    // Without the closing 'd' length stays 0, though zeroPad and width may already be set, so
    // callers must test length first.
    if (i < text.size() && text[i] == 'd') found.length = i + 1 - at;
    return found;
}

std::string fillNumbers(std::string_view format, std::initializer_list<int> numbers) {
    std::string out;
    auto next = numbers.begin();
    size_t at = 0;
    while (at < format.size()) {
        if (format[at] != '%') {
            at = copySequence(format, at, out);
            continue;
        }
        // Tested before placeholders, so "%%d" yields "%d" and uses up no number.
        if (at + 1 < format.size() && format[at + 1] == '%') {
            out.push_back('%');
            at += 2;
            continue;
        }
        const Placeholder placeholder = numberPlaceholder(format, at);
        // Only the '%' is emitted here; the following passes copy the rest as plain text, which
        // leaves the placeholder as it stood.
        if (placeholder.length == 0 || next == numbers.end()) {
            out.push_back('%');
            ++at;
            continue;
        }
        const std::string digits = decimal(*next++);
        // "%03d" with 7 has one digit, so pad is 2 and the result "007". A number wider than its
        // field gives a negative pad and is written in full.
        const int pad = placeholder.width - static_cast<int>(digits.size());
        if (pad > 0) out.append(static_cast<size_t>(pad), placeholder.zeroPad ? '0' : ' ');
        out += digits;
        at += placeholder.length;
    }
    return out;
}

void makeNumbers(MediaHandle& dst, MediaHandle format, int extra, std::initializer_list<int> numbers) {
    const std::string_view text = MediaText(format);
    const std::string filled = fillNumbers(text, numbers);
    // The size follows the template, not the filled text: a 10-byte template with extra 16 gives
    // 26 bytes, so at most 25 bytes of text are kept.
    storeText(dst, filled, static_cast<int32_t>(text.size()) + extra);
}

void copyIdentifier(MediaHandle& dst, bool wholeField) {
    constexpr int kField = 50;
    // One byte more than the field, all zero, so strlen below finds an end even when all 50 bytes
    // are in use.
    char id[kField + 1] = {};
    // The property call writes its size and a terminator.
    TK_knlGetSystemProperty("PHONENUMBER", id, kField - 1);
    if (SetMediaSize(dst, kField) == 0) return;
    const std::span<uint8_t> block = WV_mediaBytes(dst);
    // Clears what the shorter copy below does not reach.
    std::fill(block.begin(), block.end(), uint8_t{0});
    const size_t n = wholeField ? kField : std::strlen(id) + 1;
    std::memcpy(block.data(), id, std::min(n, block.size()));
}

}  // namespace

// The view points into the block and owns nothing, so text that must survive a resize has to be
// copied first, as StrCpy does.
std::string_view MediaText(MediaHandle s) {
    const std::span<uint8_t> block = WV_mediaBytes(s);
    const auto* chars = reinterpret_cast<const char*>(block.data());
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    return std::string_view(chars, static_cast<size_t>(end - block.begin()));
}

// Counts bytes, not characters: a three-byte UTF-8 character adds 3.
int StrLen(MediaHandle s) {
    return static_cast<int>(MediaText(s).size());
}

void StrCpy(MediaHandle& dst, MediaHandle s) {
    // The temporary string holds the text while dst is resized, which is what allows dst and s to
    // be the same block.
    storeText(dst, std::string(MediaText(s)));
}

void StrCpy2(MediaHandle& dst, const char* text) {
    // Null counts as the empty string, so dst is still sized, to one terminator byte.
    storeText(dst, text == nullptr ? "" : std::string(text));
}

void StrSub(MediaHandle& dst, MediaHandle s, int start, int count) {
    count = std::max(count, 0);
    const std::string_view text = MediaText(s);
    std::string part;
    // substr throws for a start past the end, so such a start leaves part empty. dst is sized from
    // count all the same: start 2, count 3 of "abcd" stores "cd" in 4 bytes.
    if (start >= 0 && static_cast<size_t>(start) < text.size())
        part = text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
    storeText(dst, part, count + 1);
}

int StrCmp(MediaHandle a, MediaHandle b) {
    const int order = MediaText(a).compare(MediaText(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int char_confirm(MediaHandle s) {
    for (char c : MediaText(s)) {
        // Explicit ranges do not depend on the locale, and bytes of multi-byte UTF-8 characters
        // fail them.
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return 0;
    }
    return 1;
}

int AsciiToInt(MediaHandle s) {
    // Unsigned, so that too many digits wrap around instead of overflowing a signed int.
    uint32_t value = 0;
    for (char c : MediaText(s)) {
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int>(value);
}

void IntToAscii(MediaHandle& dst, int n) {
    storeText(dst, decimal(n));
}

int GetChar(MediaHandle h, int i) {
    const std::span<uint8_t> block = WV_mediaBytes(h);
    // A result of 0 can therefore mean a zero byte or a position outside the block.
    if (i < 0 || static_cast<size_t>(i) >= block.size()) return 0;
    return static_cast<int8_t>(block[static_cast<size_t>(i)]);
}

int GetChar2(const void* p, int i) {
    // Plain memory has no known size, so the caller must make sure that byte i exists.
    return static_cast<const int8_t*>(p)[i];
}

void PutChar(MediaHandle h, int i, int v) {
    const std::span<uint8_t> block = WV_mediaBytes(h);
    if (i < 0 || static_cast<size_t>(i) >= block.size()) return;
    block[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
}

int GetByte(const void* p, int i) {
    return static_cast<const uint8_t*>(p)[i];
}

void PutByte(void* p, int i, int v) {
    static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(v);
}

int PutBytes(void* p, int pos, MediaHandle h, int n) {
    const std::span<uint8_t> block = WV_mediaBytes(h);
    // A negative n copies nothing. The caller must provide room for count bytes from p + pos.
    const size_t count = std::min(block.size(), static_cast<size_t>(std::max(n, 0)));
    if (count > 0) std::memcpy(static_cast<uint8_t*>(p) + pos, block.data(), count);
    return static_cast<int>(count);
}

int WV_ReadShortInt(const void* p) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    // Bytes 01 02 give 258.
    return (bytes[0] << 8) | bytes[1];
}

int GetInt32(const void* p, int pos) {
    const auto* bytes = static_cast<const uint8_t*>(p) + pos;
    // Assembled unsigned because a first byte of 0x80 or more reaches the sign bit: FF FF FF FE
    // ends up as -2.
    const uint32_t word =
        (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    return static_cast<int>(word);
}

void MakeStr1(MediaHandle& dst, MediaHandle format, int a) {
    makeNumbers(dst, format, 16, {a});
}

void MakeStr2(MediaHandle& dst, MediaHandle format, int a, int b) {
    makeNumbers(dst, format, 31, {a, b});
}

void MakeStr3(MediaHandle& dst, MediaHandle format, int a, int b, int c) {
    makeNumbers(dst, format, 46, {a, b, c});
}

void MakeStrStr(MediaHandle& dst, MediaHandle format, MediaHandle text) {
    const std::string_view tmpl = MediaText(format);
    const std::string_view name = MediaText(text);
    std::string out;
    bool used = false;
    size_t at = 0;
    while (at < tmpl.size()) {
        if (tmpl[at] == '%' && at + 1 < tmpl.size() && tmpl[at + 1] == 's') {
            // The name goes straight to the output and is not scanned again, so a "%s" inside it
            // stays as text.
            if (!used) out += name;
            used = true;
            at += 2;
        } else {
            at = copySequence(tmpl, at, out);
        }
    }
    storeText(dst, out, static_cast<int32_t>(tmpl.size() + name.size()) + 1);
}

void GetSysMin(MediaHandle& dst) {
    copyIdentifier(dst, false);
}

void GetSysMinEx(MediaHandle& dst) {
    copyIdentifier(dst, true);
}
