#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "character/built_bundle.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/data/compiled_columns.h"
#include "game/data/ids/npcs.h"
#include "game/data/image_packs.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/text_box.h"
#include "host/files.h"
#include "host/png.h"
#include "platform/gl_fixture.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// The six heroes of the real bundle, dressed in the gear of the real item table, drawn as the map
// draws them. Set VELMOR_UI_SHOTS to a folder to keep the picture: a row for each class, and in it
// the four facings walking, then the four facings at the height of the blow or spell.

namespace {

constexpr int kCellWidth = 60, kCellHeight = 53;
constexpr int kWalkFrame = 4, kBlowFrame = 15;
constexpr int kFacingLeft = 1, kFacingRight = 3;

/// What each class wears: item rows of content/tables/items.tsv and the part slot each shows in.
struct Worn {
    int item;
    int part;
};
struct Outfit {
    int heroClass;
    std::vector<Worn> worn;
};
const Outfit kOutfits[] = {
    {0,
     {{4, PartSlot::kMainHand}, {134, PartSlot::kOffHand}, {115, PartSlot::kBody}, {143, PartSlot::kHead}}},
    {1, {{74, PartSlot::kMainHand}, {202, PartSlot::kOffHand}, {91, PartSlot::kBody}}},
    {2, {{70, PartSlot::kMainHand}, {203, PartSlot::kOffHand}, {87, PartSlot::kBody}}},
    {3, {{0, PartSlot::kMainHand}, {4, PartSlot::kOffHand}, {103, PartSlot::kBody}, {140, PartSlot::kHead}}},
    {4,
     {{12, PartSlot::kMainHand}, {130, PartSlot::kOffHand}, {120, PartSlot::kBody}, {143, PartSlot::kHead}}},
    {5, {{36, PartSlot::kMainHand}, {86, PartSlot::kOffHand}, {108, PartSlot::kBody}}},
};

class HeroLooksTest : public gl_testing::GlTest {
protected:
    void SetUp() override {
        gl_testing::GlTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useTheBuiltBundle(12 << 20));
        PartsInfoData = compiledPartsInfoData();
        ItemMan_Init();
        CharImg_InitGame();
        Parts_Init();
        g_nMonster = -1;
    }
    void TearDown() override {
        Parts_Destroy();
        CharImg_InitGame();
        host::setBundleDir({});
        WV_releaseMediaData();
        gl_testing::GlTest::TearDown();
    }

    /// A hero of the class in row `row`, its image set loaded, bare.
    void hero(int row, int heroClass) {
        CharRecord& c = charPool[row];
        c = CharRecord{};
        c.kind = CharKind::Player;
        c.heroClass = heroClass;
        const int entry = CharImg_Load(0, heroClass, -1, -1);
        ASSERT_NE(entry, -1) << "class " << heroClass;
        Char_SetImage(row, CharImg_GetFirstSlot(entry));
    }
    /// Puts an item on: its record in the slot of its class, and its look.
    void wear(int row, const Worn& worn) {
        CharRecord& c = charPool[row];
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, worn.item);
        Item_SetEtherIndex(item, kNoEtherSlot);
        if (worn.part == PartSlot::kMainHand) c.equipment[6] = item;
        if (worn.part == PartSlot::kOffHand) c.equipment[7] = item;
        c.avatarParts[worn.part] =
            Parts_Register(worn.item, ItemData_GetClass(worn.item), c.heroClass, c.heroClass);
    }
    /// Lays the meadow-green ground that the figures are told apart from.
    void clear() { fill(0, 0, 480, 320, 0x5A7A4E); }
    /// Draws the hero of `row` in a frame and facing with its tile's left edge at (x, y + 26).
    void draw(int row, int x, int y, int frame, int facing) {
        const CharRecord& c = charPool[row];
        const int slot = c.firstImage + 3 * frame + (facing == kFacingRight ? 1 : facing);
        Char_DrawImg(row, x, y, slot, facing, CharPose::kStanding, 0);
    }
    /// Mirrored images are drawn through the texture the other way round, which may round a colour by a
    /// few steps; pictures compare equal within that. A misplaced image differs by far more.
    static constexpr int kRounding = 8;
    static bool alike(const std::vector<gl_testing::Rgb>& a, const std::vector<gl_testing::Rgb>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].r - b[i].r) > kRounding || std::abs(a[i].g - b[i].g) > kRounding ||
                std::abs(a[i].b - b[i].b) > kRounding)
                return false;
        return true;
    }
    /// Pixels of the picture's cell at (x, y), `width` x `height`, read right to left when mirrored.
    static std::vector<gl_testing::Rgb> cell(const std::vector<uint8_t>& rgb, int x, int y, int width,
                                             int height, bool mirrored) {
        std::vector<gl_testing::Rgb> out;
        for (int j = y; j < y + height; ++j)
            for (int i = 0; i < width; ++i) out.push_back(at(rgb, mirrored ? x + width - 1 - i : x + i, j));
        return out;
    }
};

TEST_F(HeroLooksTest, EveryClassIsDrawnWithItsGearInEveryFacing) {
    clear();
    for (const Outfit& outfit : kOutfits) {
        const int row = outfit.heroClass;
        hero(row, outfit.heroClass);
        // A stand-in is a 12 x 12 frame; a drawn hero is a figure a head taller than its tile.
        int width = 0, height = 0, hotX = 0, hotY = 0;
        Char_GetImgInfo(row, charPool[row].firstImage, 0, width, height, hotX, hotY);
        EXPECT_GT(height, 32) << "class " << row << " is not drawn";
        for (const Worn& worn : outfit.worn) {
            wear(row, worn);
            const int part = charPool[row].avatarParts[worn.part];
            ASSERT_NE(part, -1) << "class " << row << " wearing item " << worn.item << " shows nothing";
            // One look image for each body image but the shadows, twice over for the two poses.
            const int over = row == 3 ? 64 : 55;
            const int images = PartsInfo.parts[part].imageCount;
            EXPECT_TRUE(images == over || images == 2 * over) << "item " << worn.item << ": " << images;
        }
        for (int facing = 0; facing < 4; ++facing) {
            draw(row, facing * kCellWidth + 14, row * kCellHeight - 6, kWalkFrame, facing);
            draw(row, (4 + facing) * kCellWidth + 14, row * kCellHeight - 6, kBlowFrame, facing);
        }
    }
    keepShot("heroes_dressed");
    // Facing right is facing left mirrored about the tile's centre: body, gear and head alike.
    const std::vector<uint8_t> rgb = picture();
    for (const Outfit& outfit : kOutfits)
        for (const int frame : {0, 4}) {
            const int y = outfit.heroClass * kCellHeight, left = (frame + kFacingLeft) * kCellWidth,
                      right = (frame + kFacingRight) * kCellWidth;
            EXPECT_TRUE(alike(cell(rgb, left, y, kCellWidth, kCellHeight, false),
                              cell(rgb, right, y, kCellWidth, kCellHeight, true)))
                << "class " << outfit.heroClass << (frame ? " striking" : " walking");
        }
}

TEST_F(HeroLooksTest, AGreatSwordPutsTheKnightInItsSecondStance) {
    hero(0, 0);
    auto knight = [&] {
        clear();
        draw(0, 14, 0, kWalkFrame, 0);
        return cell(picture(), 0, 0, kCellWidth, kCellHeight, false);
    };
    const auto bare = knight();
    wear(0, {50, PartSlot::kMainHand});
    const auto armed = knight();
    keepShot("knight_great_sword");
    // Without its look the sword still holds the hands together before the body.
    Parts_Delete(charPool[0].avatarParts[PartSlot::kMainHand]);
    charPool[0].avatarParts[PartSlot::kMainHand] = -1;
    const auto stance = knight();
    EXPECT_NE(stance, bare);
    EXPECT_NE(armed, stance) << "the sword shows";
}

TEST_F(HeroLooksTest, ASecondBladeShowsInTheOffHandAndComesOffAlone) {
    hero(3, 3);
    charPool[3].levelWord.word = 40;
    StrCpy2(Hero_strName[3], "Vesk");  // no named hero's: the thief's own look
    Inven_Init();
    auto blade = [](int kind) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, kind);
        Item_SetEtherIndex(item, kNoEtherSlot);
        return item;
    };
    ASSERT_TRUE(Char_WearItem(3, blade(0), false));
    Inven_nItem[0][0] = blade(4);
    ASSERT_TRUE(Char_WearFromInven(3, 0, 0));
    ASSERT_NE(charPool[3].equipment[7], -1) << "the thief holds it in the off hand";
    const int mainHand = charPool[3].avatarParts[PartSlot::kMainHand];
    const int offHand = charPool[3].avatarParts[PartSlot::kOffHand];
    ASSERT_NE(mainHand, -1);
    ASSERT_NE(offHand, -1);
    EXPECT_EQ(PartsInfo.parts[mainHand].item, 0);
    EXPECT_EQ(PartsInfo.parts[offHand].item, 4);
    Char_UnwearToInven(3, 7, 0, 0);
    EXPECT_EQ(charPool[3].avatarParts[PartSlot::kOffHand], -1);
    EXPECT_EQ(charPool[3].avatarParts[PartSlot::kMainHand], mainHand);
    EXPECT_TRUE(PartsInfo.parts[offHand].isFree()) << "its look is given back";
}

TEST_F(HeroLooksTest, NamedHeroesWearHeadsOfTheirOwn) {
    // Three named heroes a class, in the class order 0, 1, 3, 2, 4, 5; a row for each class.
    const int classes[] = {0, 1, 3, 2, 4, 5};
    clear();
    for (int k = 0; k < 6; ++k) {
        const int heroClass = classes[k];
        hero(0, heroClass);
        const int own = charPool[0].firstImage + charPool[0].extraFrameOffset;
        for (int j = 0; j < 3; ++j) {
            const int head = 6 + 3 * k + j;
            CharRecord& c = charPool[1 + j];
            c = CharRecord{};
            c.kind = CharKind::Player;
            c.heroClass = heroClass;
            const int entry = CharImg_Load(0, heroClass, head, -1);
            ASSERT_NE(entry, -1) << "head " << head;
            Char_SetImage(1 + j, CharImg_GetFirstSlot(entry));
            // Not the class's own head again, nor a stand-in.
            const int named = c.firstImage + c.extraFrameOffset;
            int width = 0, height = 0, hotX = 0, hotY = 0, ownWidth = 0, ownHeight = 0;
            Char_GetImgInfo(1 + j, named, 0, width, height, hotX, hotY);
            Char_GetImgInfo(0, own, 0, ownWidth, ownHeight, hotX, hotY);
            EXPECT_GT(height, 12) << "head " << head << " is drawn";
            const std::span<uint8_t> a = WV_mediaBytes(imgCharacter[named]),
                                     b = WV_mediaBytes(imgCharacter[own]);
            EXPECT_FALSE(std::ranges::equal(a, b)) << "head " << head << " is its own";
            for (int facing = 0; facing < 4; ++facing)
                draw(1 + j, (4 * j + facing) * 40 + 4, k * kCellHeight - 6, 0, facing);
        }
        picture();
        CharImg_InitGame();
    }
    keepShot("named_heroes");
}

TEST_F(HeroLooksTest, AWaitingHeroInTheTalkWindowStaysAboveItsHeaderRule) {
    // The talk window of a hero in the heroes' room shows the hero in its corner; what the figure adds
    // to the window must end above the header's rule, 52 px under the window's top, as a face does.
    hero(0, 0);
    ScrollObject_Initialize();
    Text_bPageCompleted = 1;
    NPCMan_Init();
    const int slot = NPCMan_Create(NpcObject::Npc, NpcId::WaitingHero, 1, kNone, kNone);
    ASSERT_NE(slot, kNone);
    const auto drawn = [&](int waiting) {
        Hero_nIndex = waiting;
        fill(0, 0, 480, 320, 0);
        NPC_DrawTell(slot, kNone, kNone);
        return picture();
    };
    const std::vector<uint8_t> empty = drawn(kNone), shown = drawn(0);
    NPCMan_Init();
    Hero_nIndex = kNone;
    Text_bPageCompleted = 0;
    constexpr int kTop = (320 - kDialogueHeight) / 2;
    int above = 0, below = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if (at(empty, x, y) != at(shown, x, y)) (y < kTop + 52 ? above : below) += 1;
    EXPECT_GT(above, 100) << "the hero is shown";
    EXPECT_EQ(below, 0) << "nothing of the hero below the rule";
}

}  // namespace
