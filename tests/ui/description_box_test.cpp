/*
 * Builds description boxes for items, skills and scrolls, and compares the marked-up text, the
 * buttons, the place on the screen and the drawn pixels. Most tests call Desc_Set, which lays a
 * box out from a position, a kind and an id, and then read the Desc_ globals it leaves behind. In
 * the expected text, "$" with a digit switches the colour and "&" parts the lines. The tests for
 * touch and drawing go through Desc_Draw instead, because they need a box that was really painted.
 */
#include <gmock/gmock.h>

#include <string>

#include "game/world/info_messages.h"
#include "item_window_fixture.h"

namespace item_window {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class DescriptionBoxTest : public ItemWindowTest {
protected:
    // Packs a skill's state into the one word that a Skill box takes as its id, so callers cast
    // the result to int for Desc_Set.
    static uint32_t skill(int act, int level, bool learned, bool atMaximum, bool hidden = false) {
        uint32_t word = 0;
        SkillEntry::Action::set(word, act);
        SkillEntry::Level::set(word, level);
        SkillEntry::Learned::set(word, learned);
        SkillEntry::AtMaximum::set(word, atMaximum);
        SkillEntry::HiddenUnlearned::set(word, hidden);
        return word;
    }
    // The first button of the kind decides. A kind that isn't offered gives false, so a true
    // result proves both that the button is there and that it has the wanted state.
    static bool offers(int kind, int disabled) {
        for (int i = 0; i < Desc_nButtonCount; ++i)
            if (Desc_Buttons[i].kind == kind) return Desc_Buttons[i].disabled == disabled;
        return false;
    }
};

TEST_F(DescriptionBoxTest, NameColourFollowsRarityAndTheEtherOptionStandsOut) {
    const int chaos = make(Cloak);
    itemPool[chaos].setChaos(true);
    Desc_Set(100, 100, DescKind::Item, chaos);
    EXPECT_THAT(text(), StartsWith("$5Traveller's cloak$0"));

    const int optioned = make(Cloak);
    Item_SetOptionCount(optioned, 2);
    Item_SetOptionData(optioned, 0, 3);
    Item_SetOptionValue(optioned, 0, 5);
    Item_SetOptionData(optioned, 1, 4);
    Item_SetOptionValue(optioned, 1, 2);
    // Index 1 picks the second option, Agility. It gets $9, and the text then returns to $6, the
    // colour of the name, for whatever follows.
    Item_SetEtherIndex(optioned, 1);
    Desc_Set(100, 100, DescKind::Item, optioned);
    EXPECT_THAT(text(), StartsWith("$6Traveller's cloak$0"));
    EXPECT_THAT(text(), HasSubstr("$6&Strength +5&$9Agility +2$6$0"));
}

TEST_F(DescriptionBoxTest, WearLinesRefuseAHeroWhoCannotWear) {
    const int sword = make(Sword);
    Item_SetLevelLimit(sword, 50);
    // A hero of class 0 fails both wear rules of this sword, so the level line and the class line
    // each get the refusing colour $8.
    charPool[kHero].heroClass = 0;
    holdInBag(sword);
    Desc_Set(100, 100, DescKind::ItemWithActions, sword);
    EXPECT_THAT(text(), HasSubstr("$8&Level 50 or higher$0$8&Ranger$0"));
    EXPECT_TRUE(offers(DescButton::Equip, 1)) << "equip is shown disabled";

    // In the score state, and without the action buttons, the same sword is described without
    // refusal: the level line turns to $1 and the class has no colour.
    nState = ShellState::Score;
    Desc_Set(100, 100, DescKind::Item, sword);
    EXPECT_THAT(text(), HasSubstr("$1&Level 50 or higher$0&Ranger&Kind: Sword"));
}

TEST_F(DescriptionBoxTest, ClassListNamesAllClassesOnceOrEachWithoutATrailingSeparator) {
    Desc_Set(100, 100, DescKind::Item, make(Cloak));
    EXPECT_THAT(text(), HasSubstr("&All classes"));
    // The sword names one class, and "&Kind" must follow "Ranger" directly; a separator left after
    // the last class would stand between them.
    Desc_Set(100, 100, DescKind::Item, make(Sword));
    EXPECT_THAT(text(), HasSubstr("$1&Level 0 or higher$0&Ranger&Kind"));
}

TEST_F(DescriptionBoxTest, OutOfTableValuesLeaveTheirLineOut) {
    const struct {
        int kind;
        int value;
        const char* line;
    } cases[] = {{StatStone, 9, "Raises"}, {SkillBook, 500, "Teaches"}, {Recipe, 77, "recipe"}};
    // Each value lies outside the table its item kind looks it up in. The whole line has to
    // vanish, so the test searches for a word from that line and not for a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Desc_Set(100, 100, DescKind::Item, make(c.kind, 1, c.value));
        EXPECT_THAT(text(), Not(HasSubstr(c.line)));
    }
}

TEST_F(DescriptionBoxTest, SkillTextShowsTheLevelsTheWordAsksFor) {
    // The hidden flag wins over everything else: the word also says learned at level 2, yet no
    // name or level may appear.
    Desc_Set(100, 100, DescKind::Skill, static_cast<int>(skill(7, 2, true, false, true)));
    EXPECT_EQ(text(), "A skill still hidden from you.");

    // An unlearned skill has no present level, so its text goes straight to level 1 in the colour
    // $7.
    Desc_Set(100, 100, DescKind::Skill, static_cast<int>(skill(7, 0, false, false)));
    EXPECT_THAT(text(), StartsWith("Fire bolt$7&Level 1&Hurls a bolt of fire."));

    // At the maximum only the present level 3 is shown, with no preview of level 4.
    Desc_Set(100, 100, DescKind::Skill, static_cast<int>(skill(7, 3, true, true)));
    EXPECT_THAT(text(), StartsWith("Fire bolt&Level 3&Hurls a bolt of fire."));
    EXPECT_THAT(text(), Not(HasSubstr("Level 4")));
}

TEST_F(DescriptionBoxTest, PlacementOpensAwayFromTheCell) {
    const struct {
        int x, y, kind;
        int expectedX;
        bool top;
    } cases[] = {
        {230, 100, DescKind::Skill, 2, false},
        {100, 200, DescKind::Skill, -1, true},
    };
    // The screen is 480 by 320, and the box keeps 2 pixels from its edges. A cell at x 230 sends
    // it to the left edge and one at x 100 to the right; y 100 sends it to the bottom and y 200 to
    // the top. The -1 marks the right edge, which can't be a constant because the width is known
    // only after Desc_Set.
    for (const auto& c : cases) {
        Desc_Set(c.x, c.y, c.kind, static_cast<int>(skill(7, 1, true, false)));
        EXPECT_EQ(Desc_nX, c.expectedX == -1 ? 480 - Desc_nWidth - 2 : c.expectedX);
        EXPECT_EQ(Desc_nY, c.top ? 2 : 320 - Desc_nHeight - 2);
    }
    Desc_Set(230, 100, DescKind::Item, make(Sword));
    EXPECT_EQ(Desc_nY, (320 - Desc_nHeight) / 2) << "items are centred vertically";
}

TEST_F(DescriptionBoxTest, KeysToggleAndScrollOnlyAShownBox) {
    EXPECT_EQ(Desc_PressKey(KeySet_nData[kKeyRoleDescriptionDown]), 0);
    // The result says whether the box used the key. Star gives 1 both when it hides the box and
    // when it shows it again, while the OK key gives 0 and stays free for others.
    EXPECT_EQ(Desc_PressKey(GameKey::Star), 1);
    EXPECT_EQ(Desc_bOn, 0);
    EXPECT_EQ(Desc_PressKey(GameKey::Star), 1);
    EXPECT_EQ(Desc_bOn, 1);
    EXPECT_EQ(Desc_PressKey(KeySet_nData[kKeyRoleOk]), 0);
}

TEST_F(DescriptionBoxTest, CloseMarkTurnsAShownBoxOffByTouch) {
    Desc_nDataID = make(Sword);
    Desc_bRepaint = 1;
    Desc_Draw(100, 100, DescKind::Item, Desc_nDataID);
    // The mark's corner lies 25 pixels in from the right edge and 3 down from the top; the touch
    // goes 10 pixels further in. The sum uses the place of the drawn box, so it must come after
    // Desc_Draw.
    const int markX = Desc_nX + Desc_nWidth - 25 + 10, markY = Desc_nY + 3 + 10;
    EXPECT_EQ(Desc_PressClose(Desc_nX + 20, Desc_nY + 40), 0) << "the text is no close mark";
    EXPECT_EQ(Desc_bOn, 1);
    EXPECT_EQ(Desc_PressClose(markX, markY), 1);
    EXPECT_EQ(Desc_bOn, 0);
    EXPECT_EQ(Desc_PressClose(markX, markY), 0) << "a closed box takes no touch";
}

TEST_F(DescriptionBoxTest, HidesBehindMenusAndMessagesAndAfterARepaint) {
    Desc_nDataID = make(Sword);
    Desc_SetRepaint(1);
    EXPECT_EQ(Desc_IsShow(), 0) << "waits 100 ms";
    // One millisecond past the wait of 100, so the box may show.
    g_nCurrentTime += 101;
    EXPECT_EQ(Desc_IsShow(), 1);
    PMenu_Add(MenuCommand::Use);
    EXPECT_EQ(Desc_IsShow(), 0);
    PMenu_Init();
    infomsgPool[kInfoBalloon].packed = 0;  // a balloon is up
    EXPECT_EQ(Desc_IsShow(), 0);
    InfoMsg_Init();
    // Hiding only suppresses the box: the item id survives, so the box can come back for the same
    // item.
    EXPECT_NE(Desc_nDataID, -1);
}

TEST_F(DescriptionBoxTest, ComparesWithTheLowestMatchingWornItem) {
    const int lower = make(Cloak), higher = make(Mantle), described = make(Mantle);
    // A cloak and a mantle both count as matches for a mantle. For one that isn't worn, slot 2 is
    // chosen over slot 7; for the mantle worn in slot 7 itself the answer is 0, although slot 2 is
    // filled.
    charPool[kHero].equipment[2] = lower;
    charPool[kHero].equipment[7] = higher;
    int worn = -1;
    EXPECT_EQ(GetCompareWearSlotItem(described, &worn), 1);
    EXPECT_EQ(worn, lower);
    EXPECT_EQ(GetCompareWearSlotItem(higher, &worn), 0) << "the described item is the highest match";
    holdInBag(described);
    Desc_Set(100, 100, DescKind::ItemWithActions, described);
    EXPECT_TRUE(offers(DescButton::Compare, 0));
}

// Each kind of box, drawn over a black screen: it stays on the screen and every text line lies in it.
TEST_F(DescriptionBoxTest, EveryKindDrawsInsideItsFrame) {
    loadFrameSheet();
    const int busy = make(Cloak);
    Item_SetOptionCount(busy, 6);
    // Six options, alternating between 3 and 4, give the item box a long body to fit into its
    // frame.
    for (int n = 0; n < 6; ++n) {
        Item_SetOptionData(busy, n, 3 + n % 2);
        Item_SetOptionValue(busy, n, 12);
    }
    holdInBag(busy);
    const struct {
        const char* name;
        int kind;
        int id;
    } cases[] = {
        {"item", DescKind::ItemWithActions, busy},
        {"skill", DescKind::Skill, static_cast<int>(skill(7, 2, true, false))},
        {"scroll", DescKind::CollectionScroll, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe matters between cases: pixels of the last box would otherwise count as lit
        // beside the next one.
        fill(0, 0, 480, 320, 0x000000);
        Desc_bRepaint = 1;
        Desc_Draw(100, 100, c.kind, c.id);
        keepShot(std::string("description_") + c.name);
        EXPECT_GE(Desc_nX, 0);
        EXPECT_GE(Desc_nY, 0);
        EXPECT_LE(Desc_nX + Desc_nWidth, 480);
        EXPECT_LE(Desc_nY + Desc_nHeight, 320);
        EXPECT_EQ(litPixels(0, 0, Desc_nX, 320) + litPixels(Desc_nX + Desc_nWidth, 0, 480, 320), 0);
        const int lineHeight = GetFontHeight() + 1;
        // The body starts 53 pixels down for items and skills, but at the font height plus 17 for
        // a scroll, so the text check below has to follow the kind.
        const int bodyTop = Desc_nY + (c.kind == DescKind::CollectionScroll ? GetFontHeight() + 17 : 53);
        const int lastLineBottom = bodyTop + (Desc_nLineCount - 1) * lineHeight;
        EXPECT_LE(lastLineBottom, Desc_nY + Desc_nHeight) << "the last line is inside the box";
        EXPECT_GT(litPixels(Desc_nX + 12, bodyTop, Desc_nWidth - 24, lineHeight), 20) << "text is drawn";
    }
}

}  // namespace
}  // namespace item_window
