/*
 * Checks how the image sets of characters are loaded, shared, refused and freed. Each test puts
 * made-up packs into the table of files, calls CharImg_Load and reads the global counters, set
 * records and image slots. The body and head images of a set take consecutive slots, so the
 * expected counts are sums of pack sizes. Comparing the next arena block before and after shows
 * that a failed or removed load leaves nothing allocated.
 */
#include "game/character/character_images.h"

#include "game/character/character_pool.h"
#include "game/data/strings.h"
#include "image_pack_fixture.h"
#include "runtime/strings.h"

namespace {

using testpacks::files;
using testpacks::pack;

class CharImagesTest : public testpacks::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // The image state is global and outlives the test object. It is cleared before and after
        // each test so that leftover images cannot shift the slots of the next one.
        CharImg_InitGame();
        g_nMonster = -1;
    }
    void TearDown() override {
        CharImg_InitGame();
        PackTest::TearDown();
    }
    static void heroPacks(int heroClass, int head) {
        files()[CharBodyFileName[heroClass]] = pack("imgChar", heroClass == 3 ? 67 : 58, 10);
        files()["class_" + std::to_string(head) + ".tve"] = pack("imgHead", 55, 20);
    }
};

TEST_F(CharImagesTest, KnightLoadsBothPosesOnceAndFreesBackToTheStart) {
    const int32_t before = testpacks::nextBlock();
    heroPacks(0, 0);
    files()["knight1.tve"] = pack("imgChar", 58, 30);
    files()["class_0_1.tve"] = pack("imgHead", 55, 40);

    const int knight = CharImg_Load(0, 0, -1, -1);
    ASSERT_EQ(knight, 0);
    EXPECT_EQ(CharImg_nImgCnt, 58 + 55 + 58 + 55);
    EXPECT_EQ(CharImg_Load(0, 0, -1, -1), knight) << "a second knight shares the set";
    // No monster is set here, and the key reads 255, which is -1 in eight bits.
    EXPECT_EQ(CharImg_nInfo[knight].key(), 255);

    heroPacks(1, 1);
    const int mage = CharImg_Load(0, 1, -1, -1);
    ASSERT_EQ(mage, 1);
    // The knight's two poses take 58 + 55 + 58 + 55 = 226 slots, 0 to 225, so the mage begins at
    // 226.
    EXPECT_EQ(CharImg_GetFirstSlot(mage), 226);
    EXPECT_EQ(CharImg_nImgCnt, 226 + 58 + 55);

    // Removing from set 0 on takes the mage's set along with the knight's.
    CharImg_RemoveFrom(0);
    EXPECT_EQ(CharImg_nInfoCnt, 0);
    EXPECT_EQ(CharImg_nImgCnt, 0);
    EXPECT_FALSE(imgCharacter[0]);
    EXPECT_EQ(testpacks::nextBlock(), before);
}

TEST_F(CharImagesTest, MissingPackOrEntryRecordsNothingAndFreesWhatLoaded) {
    const int32_t before = testpacks::nextBlock();
    // The body pack is present, so the load fails only after body images have been read and there
    // is something to undo.
    files()["magician.tve"] = pack("imgChar", 58);
    EXPECT_EQ(CharImg_Load(0, 1, -1, -1), -1) << "no head pack";
    files()["class_1.tve"] = pack("imgWrong", 55);
    EXPECT_EQ(CharImg_Load(0, 1, -1, -1), -1) << "head pack without its entry";
    EXPECT_EQ(CharImg_nInfoCnt, 0);
    EXPECT_EQ(CharImg_nImgCnt, 0);
    EXPECT_FALSE(imgCharacter[0]);
    EXPECT_EQ(testpacks::nextBlock(), before);

    // The next set starts at slot 0, not after the abandoned images.
    heroPacks(1, 1);
    EXPECT_EQ(CharImg_GetFirstSlot(CharImg_Load(0, 1, -1, -1)), 0);
}

TEST_F(CharImagesTest, SetThatWouldPassTheLastSlotIsRefused) {
    const int32_t before = testpacks::nextBlock();
    heroPacks(1, 1);
    // 100 slots left: the body fits, its 55 heads would not.
    CharImg_nImgCnt = kCharImageSlots - 100;
    // The set needs 58 + 55 = 113 slots and is refused whole, even though the body alone would
    // fit.
    EXPECT_EQ(CharImg_Load(0, 1, -1, -1), -1);
    EXPECT_EQ(CharImg_nInfoCnt, 0);
    EXPECT_EQ(CharImg_nImgCnt, kCharImageSlots - 100);
    // Loading until the slots ran out would have filled 58 bodies and 42 heads, this last slot
    // included.
    EXPECT_FALSE(imgCharacter[kCharImageSlots - 1]);
    EXPECT_EQ(testpacks::nextBlock(), before);
}

TEST_F(CharImagesTest, HeroLikeMonstersKeyOnTheMonsterAndTakeTheirHead) {
    files()["templer.tve"] = pack("imgChar", 58);
    files()["class_7.tve"] = pack("imgHead", 55);
    files()["class_6.tve"] = pack("imgHead", 55);
    g_nMonster = 109;
    // Both loads ask for class 4. Only g_nMonster differs, and it decides both the head pack and
    // the key.
    const int first = CharImg_Load(0, 4, -1, -1);
    ASSERT_NE(first, -1);
    EXPECT_EQ(CharImg_nInfo[first].key(), 109);
    g_nMonster = 157;
    const int second = CharImg_Load(0, 4, -1, -1);
    EXPECT_NE(second, first) << "head 6, a set of its own";
    EXPECT_EQ(CharImg_Find(0, 4, 157), second);
}

TEST_F(CharImagesTest, NamedHeroIndexAndFacesStopAtTheSixPlayerRows) {
    for (int i = 0; i < 54; ++i) StrCpy2(HeroN_strNameCompare[i], ("hero" + std::to_string(i % 18)).c_str());
    StrCpy2(Hero_strName[2], "hero2");
    // The name sits at position 2 of its list and comes back as 8, that is 6 + 2.
    EXPECT_EQ(CharImg_GetHeroIndex(2), 8) << "third name of a list";
    EXPECT_EQ(CharImg_GetHeroIndexStr("nobody"), -1);
    // An unauthored entry has no name; a hero without one is no named hero.
    SetMediaSize(HeroN_strNameCompare[40], 0);
    StrCpy2(Hero_strName[3], "");
    EXPECT_EQ(CharImg_GetHeroIndexStr(""), -1);
    EXPECT_EQ(CharImg_GetHeroIndex(3), -1);
    EXPECT_EQ(CharImg_GetHeroIndex(6), -1);
    EXPECT_EQ(CharImg_GetHeroIndex(-1), -1);
    CharFaceImg_Load(6, 0);  // must not touch past the six faces
    // The names are global too, so they are emptied again for whatever test runs next.
    for (int i = 0; i < 54; ++i) SetMediaSize(HeroN_strNameCompare[i], 0);
    SetMediaSize(Hero_strName[2], 0);
    SetMediaSize(Hero_strName[3], 0);
}

}  // namespace
