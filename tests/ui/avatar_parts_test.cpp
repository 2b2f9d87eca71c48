/*
 * Registers hero looks by item, image set and hero, and checks that equal looks share one counted
 * record whose images are freed at the last release. The fixture points PartsInfoData at a small
 * name table, and each test puts image packs into the in-memory file map before it registers a
 * look. Two plain tests after these check the map from wear slots to part slots and the byte
 * layout of the minimap.
 */
#include "game/ui/avatar_parts.h"

#include <array>

#include "../character/image_pack_fixture.h"
#include "game/ui/minimap_texture.h"

namespace {

using testpacks::files;
using testpacks::pack;

// Item 5 has a look for the knight (column 0) and the thief (column 12); item 6 for no one.
std::array<const char*, 7 * kPartHeroColumns> g_names{};

class AvatarPartsTest : public testpacks::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        g_names.fill(nullptr);
        g_names[5 * kPartHeroColumns + 0] = "5_0";
        g_names[5 * kPartHeroColumns + 12] = "5_3";
        PartsInfoData = g_names;
        Parts_Init();
    }
    void TearDown() override {
        Parts_Destroy();
        PartsInfoData = {};
        PackTest::TearDown();
    }
};

TEST_F(AvatarPartsTest, SharedLookIsCountedAndFreedAtItsLastRelease) {
    // The next block number is taken before anything loads, so an equal number at the end shows
    // that both the pack and its images were given back.
    const int32_t before = testpacks::nextBlock();
    files()["5_0.tve"] = pack("imgPart", 55);
    const int part = Parts_Register(5, 1, 0, 0);
    ASSERT_EQ(part, 0);
    EXPECT_EQ(Parts_Register(5, 1, 0, 0), part);
    EXPECT_EQ(PartsInfo.parts[part].references, 2);
    EXPECT_EQ(PartsInfo.parts[part].imageCount, 55);
    Parts_Delete(part);
    // Index 54 is the last of the 55 images, so this also shows that the first release freed
    // nothing.
    EXPECT_TRUE(imgParts[54]) << "one wearer left";
    Parts_Delete(part);
    EXPECT_FALSE(imgParts[0]);
    EXPECT_TRUE(PartsInfo.parts[part].isFree());
    Parts_Delete(-1);
    EXPECT_EQ(testpacks::nextBlock(), before);
}

TEST_F(AvatarPartsTest, LooksWithoutImagesRegisterAsNone) {
    EXPECT_EQ(Parts_Check(-1, -1, -1, -1), -1) << "a free record holds no look to share";
    EXPECT_EQ(Parts_Register(6, 1, 0, 0), -1) << "no name for the hero";
    EXPECT_EQ(Parts_Register(5, 1, 0, 0), -1) << "named, but its pack is missing";
    files()["5_3_1.tve"] = pack("imgPart", 64);
    EXPECT_EQ(Parts_Register(5, 0, 3, 3), -1) << "the thief's second blade pack is missing";
    EXPECT_FALSE(imgParts[0]);
    // With both packs there, 64 + 64 images make 128. They land in record 0, since the failed
    // tries kept no record, which is why the next free index is 1.
    files()["5_3_2.tve"] = pack("imgPart", 64);
    const int blades = Parts_Register(5, 0, 3, 3);
    ASSERT_NE(blades, -1);
    EXPECT_EQ(PartsInfo.parts[blades].imageCount, 128);
    EXPECT_EQ(Parts_GetNextIndex(), 1);
}

TEST_F(AvatarPartsTest, ThirtySeventhLookFindsNoRecord) {
    files()["5_0.tve"] = pack("imgPart", 1);
    // Item classes 20 and up keep every look to one pack.
    for (int look = 0; look < kPartRecords; ++look) ASSERT_EQ(Parts_Register(5, 20 + look, 0, 0), look);
    EXPECT_EQ(Parts_Register(5, 20 + kPartRecords, 0, 0), -1);
    EXPECT_EQ(Parts_Register(5, 20, 0, 0), 0) << "a known look is still shared";
}

TEST(AvatarPartSlots, WearSlotsMapToPartSlots) {
    // Wear slots 0, 4, 6 and 7 give parts 0, 1, 3 and 2, so the last two are swapped; the other
    // slots have no part and give -1.
    const std::array<int, 9> expected{0, -1, -1, -1, 1, -1, 3, 2, -1};
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(Parts_ItemToParts(slot), expected[slot]) << slot;
}

TEST(MiniMapTexture, PaintsRowsOfOneKiloByte) {
    GrpImage* image = nullptr;
    InitializeMiniMap(&image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frameBuffer.width, 256);
    SetMiniMap(2, 3, 2, 1, 10, 20, 30, 40);
    const uint8_t* pixels = MiniMap_Pixels();
    ASSERT_NE(pixels, nullptr);
    // A row is 256 pixels of 4 bytes, so pixel (2, 3) starts at 3 * 1024 + 8, and its second byte
    // holds the second colour value, 20.
    EXPECT_EQ(pixels[3 * 1024 + 2 * 4 + 1], 20);
    EXPECT_EQ(pixels[3 * 1024 + 3 * 4 + 3], 40);
    EXPECT_EQ(pixels[3 * 1024 + 4 * 4 + 3], 0) << "two pixels wide";
    EXPECT_EQ(pixels[4 * 1024 + 2 * 4 + 3], 0) << "one row high";
    FinalizeMiniMap(image);
}

}  // namespace
