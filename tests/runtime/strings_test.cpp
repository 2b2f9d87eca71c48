/*
 * Covers the string functions that work on media blocks: copying, comparing, number conversion,
 * templates, raw byte access and the device identifier. Destinations are handles passed by
 * reference, which the functions size themselves, so most tests begin with an empty one. Sources
 * may lack a terminator or have no block at all, and several tests check that reading and writing
 * then stop at the block's edge. Blocks are not freed one by one; teardown releases the whole
 * arena.
 */
#include "runtime/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/device.h"
#include "host/files.h"
#include "runtime/media_arena.h"

namespace {

class MediaStrings : public ::testing::Test {
protected:
    void SetUp() override {
        // The identifier is kept in Documents: never the user's own.
        docs = std::filesystem::temp_directory_path() / ("velmor-strings-" + std::to_string(::getpid()));
        host::setDocumentsDir(docs);
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 4096));
    }
    void TearDown() override {
        WV_releaseMediaData();
        std::filesystem::remove_all(docs);
        host::setDocumentsDir({});
    }
    std::filesystem::path docs;

    static MediaHandle text(const char* s) {
        MediaHandle h;
        StrCpy2(h, s);
        return h;
    }
    /// A block holding exactly these bytes, with no terminator of its own unless they have one.
    static MediaHandle bytes(const std::string& raw) {
        MediaHandle h;
        SetMediaSize(h, static_cast<int32_t>(raw.size()));
        const auto block = WV_mediaBytes(h);
        // The capacity is rounded up to 4, so 5 bytes get a block of 8. Filling it with 'Z' keeps
        // the spare bytes from acting as a terminator by chance and makes a read past the given
        // bytes visible.
        std::memset(block.data(), 'Z', block.size());
        std::memcpy(block.data(), raw.data(), raw.size());
        return h;
    }
    static std::string str(MediaHandle h) { return std::string(MediaText(h)); }
};

TEST_F(MediaStrings, CopyingAndMeasuring) {
    MediaHandle dst;
    StrCpy(dst, text("hello"));
    EXPECT_EQ(str(dst), "hello");
    EXPECT_EQ(StrLen(dst), 5);
    StrCpy(dst, dst);  // the source is read before the destination is sized
    EXPECT_EQ(str(dst), "hello");

    StrSub(dst, text("abcdef"), 2, 3);
    EXPECT_EQ(str(dst), "cde");
    // Start and count are clipped to the text: from 4 only "ef" is left of the 10 asked for. A
    // start past the end or a negative count gives an empty string.
    StrSub(dst, text("abcdef"), 4, 10);
    EXPECT_EQ(str(dst), "ef");
    StrSub(dst, text("abc"), 5, 2);
    EXPECT_EQ(str(dst), "");
    StrSub(dst, text("abc"), 0, -1);
    EXPECT_EQ(str(dst), "");
}

TEST_F(MediaStrings, NoBlockIsTheEmptyString) {
    const MediaHandle none;
    EXPECT_EQ(StrLen(none), 0);
    EXPECT_EQ(StrCmp(none, text("")), 0);
    EXPECT_EQ(GetChar(none, 0), 0);
    MediaHandle dst;
    StrCpy(dst, none);
    EXPECT_EQ(str(dst), "");
    // With no characters to object to, an empty name is accepted.
    EXPECT_EQ(char_confirm(none), 1);
}

TEST_F(MediaStrings, ATextEndsAtItsBlockWhenItHasNoTerminator) {
    // Four bytes fill the block exactly, with no padding behind them, so the block's capacity is
    // the only thing that ends the text.
    const MediaHandle raw = bytes("abcd");  // four bytes, no zero
    EXPECT_EQ(StrLen(raw), 4);
    MediaHandle dst;
    StrCpy(dst, raw);
    EXPECT_EQ(str(dst), "abcd");
}

TEST_F(MediaStrings, ComparingCheckingAndReadingNumbers) {
    EXPECT_LT(StrCmp(text("abc"), text("abd")), 0);
    // 0xC3 is 195 and sorts after 'z', 122; as a signed char it would be -61 and sort before it.
    EXPECT_GT(StrCmp(text("ab\xC3\xA9"), text("abz")), 0);  // bytes compare unsigned
    EXPECT_EQ(StrCmp(text("same"), text("same")), 0);

    const std::pair<const char*, int> confirm[] = {{"Abc123", 1}, {"a_b", 0}, {"a b", 0}, {"\xC3\xA9", 0}};
    for (const auto& [s, ok] : confirm) EXPECT_EQ(char_confirm(text(s)), ok) << s;

    // Reading stops at the first character that is not a digit. A minus sign is such a character,
    // so "-5" yields 0.
    const std::pair<const char*, int> numbers[] = {{"42x", 42}, {"-5", 0}, {"", 0}, {"007", 7}};
    for (const auto& [s, n] : numbers) EXPECT_EQ(AsciiToInt(text(s)), n) << s;
}

TEST_F(MediaStrings, IntToAsciiWritesEveryInt) {
    // INT_MIN is the case that cannot be handled by negating first, as its positive value does not
    // fit an int.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {-305, "-305"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [n, expected] : cases) {
        MediaHandle dst;
        IntToAscii(dst, n);
        EXPECT_EQ(str(dst), expected);
        // The block is exactly the text and its terminator, rounded up to 4: "-305" needs 5 bytes
        // and gets 8.
        EXPECT_EQ(WV_mediaCapacity(dst), (static_cast<int>(std::strlen(expected)) + 1 + 3) / 4 * 4);
    }
}

TEST_F(MediaStrings, NumberTemplates) {
    // A width pads but never cuts, so 98765 survives %2d. Zero padding goes in front of the sign,
    // which turns -7 under %03d into "0-7". Bytes of multi-byte characters pass through unchanged.
    const struct {
        const char* format;
        int a, b, c;
        const char* result;
    } cases[] = {
        {"%d", 7, 0, 0, "7"},
        {"[%3d]", 7, 0, 0, "[  7]"},
        {"[%03d]", -7, 0, 0, "[0-7]"},
        {"%2d", 98765, 0, 0, "98765"},
        {"100%%", 0, 0, 0, "100%"},
        {"%d/%d/%d", 1, -2, INT_MIN, "1/-2/-2147483648"},
        {"Lv %02d \xEC\x9D\xB4 %d%%", 5, 50, 0, "Lv 05 \xEC\x9D\xB4 50%"},
        {"%x %5", 1, 0, 0, "%x %5"},  // not placeholders: left as they stand
    };
    for (const auto& c : cases) {
        MediaHandle dst;
        MakeStr3(dst, text(c.format), c.a, c.b, c.c);
        EXPECT_EQ(str(dst), c.result) << c.format;
    }
    MediaHandle one;
    MakeStr1(one, text("%d and %d"), 3);
    EXPECT_EQ(str(one), "3 and %d");  // a placeholder beyond the numbers given
    MakeStr2(one, text("%d:%02d"), 9, 5);
    EXPECT_EQ(str(one), "9:05");
}

TEST_F(MediaStrings, TheFormatterNeverWritesPastItsBlock) {
    // Sized to 4 + 16 bytes, but the width asks for 40.
    MediaHandle dst, after;
    MakeStr1(dst, text("%40d"), 1);
    SetMediaSize(after, 4);
    std::memcpy(WV_mediaBytes(after).data(), "keep", 4);
    // The first call gave dst its block, and the block of after was then allocated behind it. This
    // second call writes into dst again, so an overrun would now hit the neighbour.
    MakeStr1(dst, text("%40d"), 1);
    const int capacity = WV_mediaCapacity(dst);
    // The output is cut so that the terminator takes the block's last byte.
    EXPECT_EQ(StrLen(dst), capacity - 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(WV_mediaBytes(after).data()), 4), "keep");
}

TEST_F(MediaStrings, ACutSequenceStopsAtTheTerminator) {
    // A three-byte lead whose sequence is cut by the terminator, then bytes that must not be copied.
    const MediaHandle format = bytes(std::string("A\xE3\0BC", 5));
    MediaHandle dst;
    MakeStr1(dst, format, 0);
    EXPECT_EQ(str(dst), "A\xE3");
    // The name formatter walks the template separately, so it needs the same check for a sequence
    // cut short.
    MakeStrStr(dst, format, text("x"));
    EXPECT_EQ(str(dst), "A\xE3");
}

TEST_F(MediaStrings, NameTemplates) {
    // Only the first %s receives the name and a later one disappears. Unlike in the number
    // templates, %% stays as two characters.
    const std::pair<const char*, const char*> cases[] = {
        {"Hello %s!", "Hello Ann!"},
        {"%s and %s", "Ann and "},
        {"100%% %s", "100%% Ann"},
        {"no name", "no name"},
    };
    for (const auto& [format, result] : cases) {
        MediaHandle dst;
        MakeStrStr(dst, text(format), text("Ann"));
        EXPECT_EQ(str(dst), result) << format;
    }
}

TEST_F(MediaStrings, NothingIsWrittenWhenTheArenaIsFull) {
    // These must exist before the arena is filled, since no block could be had for them
    // afterwards.
    const MediaHandle number = text("%d"), name = text("%s"), x = text("x");
    // Large requests use up most of the space, then smaller ones take the remainders, until not
    // even 4 bytes can be allocated.
    for (const int32_t size : {256, 16, 4}) {
        while (WV_mediaAlloc(size)) {
        }
    }
    MediaHandle dst;
    MakeStr1(dst, number, 5);
    IntToAscii(dst, 12);
    StrCpy2(dst, "abc");
    MakeStrStr(dst, name, x);
    GetSysMin(dst);
    EXPECT_FALSE(dst);
}

TEST_F(MediaStrings, BytesOfBlocksAndPlainMemory) {
    const MediaHandle block = bytes("\x80\x7F\x01\x02");
    // GetChar returns a signed byte, so 0x80 reads as -128, and an index past the block gives 0.
    EXPECT_EQ(GetChar(block, 0), -128);
    EXPECT_EQ(GetChar(block, 1), 127);
    EXPECT_EQ(GetChar(block, 99), 0);
    // Only the low byte is stored: 0x1FF becomes 0xFF, which reads back as -1.
    PutChar(block, 2, 0x1FF);
    EXPECT_EQ(GetChar(block, 2), -1);
    PutChar(block, -1, 5);  // outside: ignored

    uint8_t plain[8] = {0x12, 0x34, 0xFF, 0xFE, 0x80, 0, 0, 0};
    // Two-byte values are big-endian and unsigned: 0xFF 0xFE is 65534, not -2.
    EXPECT_EQ(WV_ReadShortInt(plain), 0x1234);
    EXPECT_EQ(WV_ReadShortInt(plain + 2), 0xFFFE);
    // Takes bytes 2 to 5, FF FE 80 00, highest first; the second argument is a byte offset and
    // need not be aligned to 4.
    EXPECT_EQ(GetInt32(plain, 2), static_cast<int>(0xFFFE8000u));
    // The same byte, 0xFF, is -1 through GetChar2 and 255 through GetByte.
    EXPECT_EQ(GetChar2(plain, 2), -1);
    EXPECT_EQ(GetByte(plain, 2), 255);
    PutByte(plain, 0, 0x1AB);
    EXPECT_EQ(plain[0], 0xAB);
    EXPECT_EQ(PutBytes(plain, 4, block, 4), 4);
    EXPECT_EQ(plain[4], 0x80);
    // Without a source block nothing is copied, and the count returned is 0.
    EXPECT_EQ(PutBytes(plain, 0, MediaHandle{}, 4), 0);
}

TEST_F(MediaStrings, DeviceIdentifierFields) {
    const std::string id = host::deviceIdentifier();

    MediaHandle plain, whole;
    GetSysMin(plain);
    GetSysMinEx(whole);
    EXPECT_EQ(str(plain), id);
    ASSERT_GE(WV_mediaCapacity(whole), 50);
    const auto field = WV_mediaBytes(whole);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field.data())), id);
    // The 50-byte field is zero from the identifier's end onwards, so no old arena bytes remain in
    // it.
    for (size_t i = id.size(); i < 50; ++i) EXPECT_EQ(field[i], 0) << i;
}

}  // namespace
