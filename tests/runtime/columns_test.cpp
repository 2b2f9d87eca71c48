/*
 * Checks the bit-field helpers, the packed column readers, the damage rise and the string append
 * against values worked out by hand. The column and string tests put their bytes in a small media
 * arena, set up and released around each test, and reach them through handles.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/columns.h"
#include "runtime/media_arena.h"

namespace {

// The arguments after the word are the field's highest bit, its lowest bit and the value. Writing
// 0x25 to bits 11 to 7 keeps the low five bits, 5, and 5 << 7 is 0x280; the word with that field
// cleared is 0xFFFFF07F, which gives 0xFFFFF2FF.
TEST(BitFields, FieldsReadBackUnsignedAndKeepTheRestOfTheWord) {
    EXPECT_EQ(Int_SetValue(0, 5, 0, -1), 63u);
    EXPECT_EQ(Int_GetValue(63, 5, 0), 63);
    EXPECT_EQ(Int_GetValue(Int_SetValue(0, 9, 0, -1), 9, 0), 1023);
    EXPECT_EQ(Int_SetValue(0x12345678, 31, 0, -7), static_cast<uint32_t>(-7));
    EXPECT_EQ(Int_GetValue(0x80000001u, 31, 0), static_cast<int>(0x80000001u));
    EXPECT_EQ(Int_GetValue(0x80000000u, 31, 31), 1);
    // Too wide a value keeps its low bits; bits outside the field stay.
    EXPECT_EQ(Int_SetValue(0xFFFFFFFF, 11, 7, 0x25), 0xFFFFF2FFu);
    EXPECT_EQ(Int_GetOPVal(11, 7), 0xF80u);
}

class Columns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WV_initializeMediaDataFrom({}, 4096)); }
    void TearDown() override { WV_releaseMediaData(); }

    MediaHandle column(std::initializer_list<uint8_t> bytes) {
        MediaHandle h;
        EXPECT_EQ(SetMediaSize(h, static_cast<int>(bytes.size())), 1);
        std::copy(bytes.begin(), bytes.end(), WV_GETDPTR(h));
        return h;
    }
    MediaHandle text(const char* s) {
        MediaHandle h;
        EXPECT_EQ(SetMediaSize(h, static_cast<int>(std::strlen(s)) + 1), 1);
        std::strcpy(reinterpret_cast<char*>(WV_GETDPTR(h)), s);
        return h;
    }
    static std::string read(MediaHandle h) { return reinterpret_cast<const char*>(WV_GETDPTR(h)); }
};

TEST_F(Columns, PackedElementsStartAtTheMostSignificantBits) {
    const MediaHandle c = column({0xA5, 0xE4, 0x80, 0xFF, 0x12, 0x34, 0xFF, 0x01});
    EXPECT_EQ(DEF_GetBit4(c, 0), 10);
    EXPECT_EQ(DEF_GetBit4(c, 1), 5);
    // Byte 1, 0xE4, splits into 11 10 01 00, so the two-bit elements 4 to 7 read 3, 2, 1, 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DEF_GetBit2(c, 4 + i), 3 - i);
    EXPECT_EQ(DEF_GetBit1(c, 16), 1);
    EXPECT_EQ(DEF_GetBit1(c, 17), 0);
    EXPECT_EQ(DEF_GetBit1(c, 8), 1);  // 0xE4: 1110 0100
    EXPECT_EQ(DEF_GetBit1(c, 11), 0);
    EXPECT_EQ(DEF_GetByte(c, 1, 3), 255);     // an unsigned byte
    EXPECT_EQ(DEF_GetByte(c, 2, 2), 0x1234);  // bytes 4 and 5
    EXPECT_EQ(DEF_GetByte(c, 2, 3), 0xFF01);
    EXPECT_EQ(DEF_GetByte(c, 4, 0), static_cast<int>(0xA5E480FFu));  // negative
    EXPECT_EQ(DEF_GetByte(c, 2, 40), 0);                             // past the block

    const uint8_t compiled[] = {0x40, 0x00, 0xFE};
    EXPECT_EQ(DEF_GetBit1_Iphone(compiled, 1), 1);
    EXPECT_EQ(DEF_GetByte_Iphone(compiled, 3, 0), 0x4000FE);
    const int nibbles[] = {7, 12};
    EXPECT_EQ(IPhone_DEF_GetBit4(nibbles, 1), 12);
}

TEST(DamageRise, AcceleratesForFiveFramesThenRisesEightAFrame) {
    // The steps are 1, 2, 3, 4, 5 and then 8, so n = 5 gives 15 + 8 = 23.
    const int expected[] = {1, 3, 6, 10, 15, 23, 31, 39};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(DEF_GetDmgLoc(n), expected[n]) << n;
}

TEST_F(Columns, StrAddAppendsInPlaceWhileItFitsAndMovesWhenItMustGrow) {
    MediaHandle a = text("ab");  // four bytes: room for one more
    const MediaHandle first = a;
    a = _StrAdd(a, text(""));
    EXPECT_EQ(a, first);
    a = _StrAdd(a, text("c"));
    EXPECT_EQ(a, first);
    EXPECT_EQ(read(a), "abc");
    // The joined text needs seven bytes, more than the block holds, so a caller must go on with
    // the returned handle: the old block is gone.
    a = _StrAdd(a, text("def"));
    EXPECT_NE(a, first);
    EXPECT_EQ(read(a), "abcdef");
    EXPECT_FALSE(WV_isMediaBlock(first));
    // Source and destination are one block here, so the text has to survive the move its own
    // growth causes.
    a = _StrAdd(a, a);
    EXPECT_EQ(read(a), "abcdefabcdef");
    EXPECT_EQ(read(_StrAdd({}, text("x"))), "x");
}

}  // namespace
