/*
 * Checks the scrambling of save blocks in place. A block is its data bytes followed by a sum and
 * the start index into the key table. EncryptDataWithIndex takes that index from the caller;
 * EncryptData draws one when it scrambles and reads it back from the block when it unscrambles. A
 * wrong sum or a lack of room makes EncryptData return 0.
 */
#include "game/save/scrambler.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/random.h"

namespace {

TEST(Scrambler, KnownBlockKeepsItsBytesAcrossBuilds) {
    // Files written by earlier builds must still read: the key table may never change.
    std::array<uint8_t, 12> block{};
    std::iota(block.begin(), block.begin() + 10, 0);
    ASSERT_EQ(EncryptDataWithIndex(block, EncryptMode::Scramble, 10, 7), 1);
    // The sum is taken over the scrambled bytes: they add up to 1407, and 1407 modulo 256 is 127.
    // The last byte is the start index passed in.
    const std::array<uint8_t, 12> expected{0x5E, 0x66, 0x54, 0xE9, 0x8E, 0xDA,
                                           0x0D, 0xE2, 0x81, 0xA6, 127,  7};
    EXPECT_EQ(block, expected);
}

TEST(Scrambler, KeyTableAgreesWithTheShippedOne) {
    // The archive carries the same bytes for whoever reads them there.
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // Three parents up from this source file is the root of the tree, so the test needs the
    // sources in place when it runs.
    std::ifstream in(source / "content" / "tables" / "save_keys.txt");
    ASSERT_TRUE(in) << source;
    std::vector<int> shipped;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int value;
        while (words >> std::hex >> value) shipped.push_back(value);
    }
    // Must stop the test on a wrong count, since the loop below reads 256 entries.
    ASSERT_EQ(shipped.size(), 256u);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(shipped[i], kEncryptKeyTable[i]) << i;
}

TEST(Scrambler, EitherStartIndexRestoresTheData) {
    RandSeed(1234);
    std::array<uint8_t, 34> first{}, second{};
    for (size_t i = 0; i < 32; ++i) first[i] = second[i] = static_cast<uint8_t>(i * 37);
    const auto original = first;
    ASSERT_EQ(EncryptDataWithIndex(first, EncryptMode::Scramble, 32, 3), 1);
    ASSERT_EQ(EncryptDataWithIndex(second, EncryptMode::Scramble, 32, 200), 1);
    // Only the data is compared, because the index bytes, 3 and 200, would differ in any case.
    EXPECT_NE(std::vector(first.begin(), first.begin() + 32),
              std::vector(second.begin(), second.begin() + 32));

    EXPECT_EQ(EncryptData(first, EncryptMode::Unscramble, 32), 1);
    EXPECT_EQ(EncryptData(second, EncryptMode::Unscramble, 32), 1);
    EXPECT_EQ(std::vector(first.begin(), first.begin() + 32),
              std::vector(original.begin(), original.begin() + 32));
    EXPECT_EQ(std::vector(second.begin(), second.begin() + 32),
              std::vector(original.begin(), original.begin() + 32));
}

TEST(Scrambler, FreshStartIndicesCoverTheWholeTable) {
    RandSeed(99);
    std::array<bool, 256> seen{};
    std::array<uint8_t, 4> block{};
    // With 4000 draws over 256 values, the chance of missing a given one is about one in six
    // million, and the fixed seed makes the outcome repeatable.
    for (int round = 0; round < 4000; ++round) {
        EncryptData(block, EncryptMode::Scramble, 2);
        seen[block[3]] = true;
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[255]);
}

TEST(Scrambler, AnyChangedByteFailsTheSum) {
    std::array<uint8_t, 18> clean{};
    for (size_t i = 0; i < 16; ++i) clean[i] = static_cast<uint8_t>(100 + i);
    ASSERT_EQ(EncryptDataWithIndex(clean, EncryptMode::Scramble, 16, 250), 1);
    for (size_t position = 0; position < 16; ++position) {
        // Adding 255 is the same as taking away 1. None of the three is zero modulo 256, so a
        // single changed byte always shifts the sum.
        for (int delta : {1, 128, 255}) {
            auto damaged = clean;
            damaged[position] = static_cast<uint8_t>(damaged[position] + delta);
            EXPECT_EQ(EncryptData(damaged, EncryptMode::Unscramble, 16), 0) << position << " +" << delta;
        }
    }
    auto intact = clean;
    EXPECT_EQ(EncryptData(intact, EncryptMode::Unscramble, 16), 1);
}

TEST(Scrambler, BlockWithoutRoomForSumAndIndexIsLeftAlone) {
    std::array<uint8_t, 5> block{1, 2, 3, 4, 5};
    const auto before = block;
    // Four data bytes need six with sum and index, and the block has five.
    EXPECT_EQ(EncryptData(block, EncryptMode::Scramble, 4), 0);
    EXPECT_EQ(EncryptData(block, EncryptMode::Unscramble, 4), 0);
    EXPECT_EQ(EncryptData(block, EncryptMode::Scramble, -1), 0);
    EXPECT_EQ(block, before);
}

}  // namespace
