/*
 * Checks the preferences at two levels: whole files through SaveData and LoadData, and single bit
 * fields through PutNBitToNVROM and GetNBitFromNVROM. The values pass from tSaveVariable into the
 * word array nNVROM and from there to a 64-byte file. These are globals, so each test starts from
 * Prefs_Reset, and the file tests also get their own folder.
 */
#include "game/save/prefs.h"

#include <gtest/gtest.h>

#include "documents_fixture.h"

namespace {

class Prefs : public DocumentsFolder {
protected:
    void SetUp() override {
        DocumentsFolder::SetUp();
        Prefs_Reset();
    }
};

TEST_F(Prefs, FirstStartWritesTheDefaults) {
    LoadData();
    EXPECT_EQ(tSaveVariable, kPrefDefaults);
    EXPECT_EQ(read(kPrefsFileName).size(), 64u);
}

TEST_F(Prefs, ChangedFieldsComeBackAtTheNextStart) {
    tSaveVariable = {5, 9, -123456789, 77, 1, 0, 42};
    ASSERT_EQ(SaveData(), 1);
    Prefs_Reset();
    LoadData();
    const Pool<int, Pref::Count> expected{5, 9, -123456789, 77, 1, 0, 42};
    EXPECT_EQ(tSaveVariable, expected);
}

TEST_F(Prefs, ValuesWiderThanTheirFieldLoseTheirHighBits) {
    // Only the low bits of a field survive: 9 is binary 1001 and comes back as 1, and 0x47 comes
    // back as 0x07.
    tSaveVariable = {9, 3, 0, 0, 0, 7, 0x47};
    SaveData();
    LoadData();
    EXPECT_EQ(tSaveVariable[Pref::Volume], 1);
    EXPECT_EQ(tSaveVariable[Pref::ServerSlots], 0x07);
}

TEST_F(Prefs, UnreadableFilesAreReplacedByTheDefaults) {
    tSaveVariable = {1, 1, 1, 1, 1, 1, 1};
    SaveData();
    const std::vector<uint8_t> good = read(kPrefsFileName);

    std::vector<uint8_t> wrongSum = good;
    wrongSum[62] = static_cast<uint8_t>(wrongSum[62] + 1);
    std::vector<uint8_t> short63(good.begin(), good.begin() + 63);
    const std::vector<uint8_t> zeros(64, 0);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);

    for (const auto& damaged : {wrongSum, short63, zeros, longer}) {
        write(kPrefsFileName, damaged);
        // Values unlike the defaults are put back before each load, so a load that changed nothing
        // would be noticed.
        tSaveVariable = {1, 1, 1, 1, 1, 1, 1};
        LoadData();
        EXPECT_EQ(tSaveVariable, kPrefDefaults);
        EXPECT_EQ(read(kPrefsFileName).size(), 64u);
    }
}

TEST_F(Prefs, WrongMagicLoadsTheDefaults) {
    tSaveVariable = {1, 1, 1, 1, 1, 1, 1};
    NVRom_nIndex = 0;
    // A wrong magic number is stored through the normal writer, so the file has its usual form and
    // differs in this field.
    PutNBitToNVROM(0, kPrefsMagicBits, kPrefsMagic + 1, 0);
    EncryptPutUserNV();
    LoadData();
    EXPECT_EQ(tSaveVariable, kPrefDefaults);
}

TEST(BitStream, FieldsCrossingAWordReadBack) {
    Prefs_Reset();
    NVRom_nIndex = 15;
    PutNBitToNVROM(15, 32, static_cast<int>(0xDEADBEEF), 0);
    EXPECT_EQ(NVRom_nIndex, 47);
    // Bits count from the top of each word. From bit 15, word 0 has room for 17 bits and takes
    // 0xDEADBEEF >> 15, which is 0x1BD5B. The other 15 bits, 0x3EEF, go to the top of word 1 as
    // 0x7DDE0000.
    EXPECT_EQ(nNVROM[0], 0x0001BD5Bu);
    EXPECT_EQ(nNVROM[1], 0x7DDE0000u);
    EXPECT_EQ(static_cast<uint32_t>(GetNBitFromNVROM(15, 32, 0)), 0xDEADBEEFu);
}

TEST(BitStream, WritingAFieldLeavesItsNeighbours) {
    Prefs_Reset();
    nNVROM.fill(0xFFFFFFFF);
    // Bits 29 to 34 are the lowest three of word 0 and the highest three of word 1.
    PutNBitToNVROM(29, 6, 0, 0);
    EXPECT_EQ(nNVROM[0], 0xFFFFFFF8u);
    EXPECT_EQ(nNVROM[1], 0x1FFFFFFFu);
    // Bit 505 is bit 25 of word 15. Six cleared bits end at bit 30, so the lowest bit stays set.
    PutNBitToNVROM(505, 6, 0, 0);
    EXPECT_EQ(nNVROM[15], 0xFFFFFF80u | 0x01u);
}

TEST(BitStream, SignFlagExtendsTheField) {
    Prefs_Reset();
    PutNBitToNVROM(40, 5, -3, 1);
    // In five bits -3 is 11101, which reads as 29 without the sign flag.
    EXPECT_EQ(GetNBitFromNVROM(40, 5, 0), 29);
    EXPECT_EQ(GetNBitFromNVROM(40, 5, 1), -3);
}

TEST(BitStream, FieldsBeyondTheLastUsableBitAreRefused) {
    struct Case {
        int position, width;
    };
    // 500 + 12 and 511 + 1 both reach bit 511, which is refused. The others have a width outside 1
    // to 32 or a negative position.
    for (const Case c : {Case{500, 12}, Case{511, 1}, Case{0, 0}, Case{0, 33}, Case{-1, 4}}) {
        Prefs_Reset();
        NVRom_nIndex = 7;
        PutNBitToNVROM(c.position, c.width, -1, 0);
        EXPECT_EQ(nNVROM, (Pool<uint32_t, 16>{})) << c.position << "/" << c.width;
        EXPECT_EQ(GetNBitFromNVROM(c.position, c.width, 0), 0);
        EXPECT_EQ(NVRom_nIndex, 7);
    }
    // The last usable field ends at bit 510.
    PutNBitToNVROM(499, 12, 0xFFF, 0);
    EXPECT_EQ(GetNBitFromNVROM(499, 12, 0), 0xFFF);
}

TEST(BitStream, ZeroFillShiftCoversTheWholeWord) {
    struct Case {
        uint32_t value;
        int n;
        uint32_t expected;
    };
    // C++ leaves a 32-bit shift by 32 or more undefined, so the function has to give 0 for those
    // counts itself.
    for (const Case c :
         {Case{0x80000000u, 0, 0x80000000u}, Case{0x80000000u, 31, 1}, Case{0xFFFFFFFFu, 32, 0},
          Case{0xFFFFFFFFu, 40, 0}, Case{0xF0000000u, 4, 0x0F000000u}})
        EXPECT_EQ(OperateZeroRightShift(c.value, c.n), c.expected) << c.n;
    EXPECT_EQ(OperateBitNot(0x0F0F0F0Fu), 0xF0F0F0F0u);
}

}  // namespace
