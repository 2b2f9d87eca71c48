#include "game/overlay/overlay.h"

#include <gtest/gtest.h>

#include "game/character/character_images.h"
#include "game/character/pools.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/phrases.h"
#include "game/data/tables/texts.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/list_widget.h"
#include "overlay/overlay_fixture.h"
#include "runtime/draw.h"
#include "ui/item_window_fixture.h"

using namespace item_window;

namespace {

// The overlay over the real sheets of the bundle. Set VELMOR_UI_SHOTS to a folder to look at it.
class OverlayTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("i_01.png", &VP_backFrame, 0);
        Load_PNGImage("i_03.png", &VP_backBox, 0);
        Load_PNGImage("skill_icon.png", &VP_SkillIcon, 0);
        Load_PNGImage("011.png", &gMMenuText2, 0);
        ASSERT_TRUE(VP_backFrame && VP_backBox && VP_SkillIcon && gMMenuText2);
        resetOverlayState();
        InitializeUIView();
        nPlayerList.fill(kNone);
        nPlayerList[0] = kHero;
        nSelectedCharacter = 0;
        charPool[kHero].kind = CharKind::Player;
        Bag_nItem[0] = make(Satchel, 1, 12);
        Inven_nItem[0][0] = make(Money, 1, 1200);
        Inven_nItem[0][1] = make(Potion, 12);
        Map_nID = 1;
    }
    void TearDown() override {
        for (GrpImage** sheet : {&VP_backFrame, &VP_backBox, &VP_SkillIcon, &gMMenuText2})
            UnLoad_PNGImage(sheet);
        ItemWindowTest::TearDown();
    }
    /// One frame, as the game draws it: the texts of the last one were shown with it.
    void frame() {
        TKX_grpEnd();
        TKX_grpBegin();
        GrpContext black = gc;
        TK_grpSetContext(&black, kGrpKeyColor, 0);
        TK_grpFillRect(WV_pLBuffer, 0, 0, 480, 320, &black);
        DrawUIView();
    }
};

TEST_F(OverlayTest, TheArenaNeitherOpensNorClosesIt) {
    Map_nID = MapId::Arena;
    SetUIViewOpen(1);
    EXPECT_EQ(GetUIViewOpen(), 0);
    Map_nID = 1;
    SetUIViewOpen(1);
    Map_nID = MapId::Arena;
    SetUIViewOpen(0);
    EXPECT_EQ(GetUIViewOpen(), 1);
}

TEST_F(OverlayTest, TheBarsSlideInBeforeThePageIsDrawn) {
    SetUIViewOpen(1);
    EXPECT_EQ(g_FocusChar, 0);
    for (int i = 0; i < 4; ++i) {
        frame();
        // The window body stays away until the bars are in.
        EXPECT_EQ(litPixels(120, 120, 240, 100), 0) << "frame " << i;
    }
    frame();
    EXPECT_GT(litPixels(120, 120, 240, 100), 1000);
    keepShot("overlay_status");
}

TEST_F(OverlayTest, EveryPageDraws) {
    SetUIViewOpen(1);
    for (int i = 0; i < 5; ++i) frame();
    struct Tab {
        int x;
        const char* shot;
    };
    for (const Tab tab : {Tab{170, "overlay_equipment"}, Tab{240, "overlay_skill"}, Tab{300, "overlay_quest"},
                          Tab{380, "overlay_system"}}) {
        __keyPressedTouch(tab.x, 20);
        frame();
        EXPECT_GT(litPixels(120, 120, 240, 100), 1000) << tab.shot;
        keepShot(tab.shot);
    }
    OpenPopup(PopupKind::Settings);
    frame();
    keepShot("overlay_settings");
    OpenPopup(PopupKind::Help);
    frame();
    keepShot("overlay_help");
    OpenPopup(PopupKind::Store);
    SelectStoreProduct(3);
    frame();
    keepShot("overlay_store");
}

TEST_F(OverlayTest, ThePopupTakesTheCloseBoxAndTheCloseBoxClosesOtherwise) {
    SetUIViewOpen(1);
    nGameState = GAMESTATE_MENU;
    OpenPopup(PopupKind::PartyMode);
    EXPECT_EQ(keyPressedUIView(TouchPhase::Press, 30, 290), 1);
    EXPECT_EQ(GetUIViewOpen(), 1);
    OpenPopup(PopupKind::None);
    EXPECT_EQ(keyPressedUIView(TouchPhase::Press, 30, 290), 1);
    EXPECT_EQ(GetUIViewOpen(), 0);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(Key_nAutoHunt, g_nCurrentTime + kAutoMenuDelayMs);
}

TEST_F(OverlayTest, PortraitsSelectTheMembersRowAndTheOpeningHeroIsKept) {
    // A second hero whose character row differs from its party place.
    constexpr int kSecond = 4;
    charPool[kSecond] = charPool[kHero];
    nPlayerList[1] = kSecond;
    nSelectedCharacter = pSelectedCharacter = kSecond;
    SetUIViewOpen(1);
    EXPECT_EQ(FocusHeroRow(), kSecond);

    __keyPressedTouch(150, 290);  // the first portrait
    EXPECT_EQ(nSelectedCharacter, kHero);
    EXPECT_EQ(pSelectedCharacter, kHero);
    __keyPressedTouch(150 + 79, 290);
    EXPECT_EQ(nSelectedCharacter, kSecond);
    EXPECT_EQ(pSelectedCharacter, kSecond);
    EXPECT_EQ(FocusHeroRow(), kSecond);

    nPlayerList[1] = kNone;  // the hero the overlay opened with has left the party
    EXPECT_EQ(FocusHeroRow(), kNone);
}

TEST(OverlayGauges, LengthAndPercentStayInRangeAtLargeValues) {
    struct Case {
        int value, maximum;
        bool atLeastOne;
        int length, percent;
    };
    for (const Case& c : {
             Case{1, 5000, true, 0, 1},                      // a live hero never shows 0 %
             Case{1, 5000, false, 0, 0},                     // experience has no minimum
             Case{0, 5000, true, 0, 0},                      // a fallen hero shows 0 %
             Case{1000000000, 1000000000, false, 128, 100},  // would overflow 32 bits
             Case{999999999, 1000000000, false, 127, 99},
             Case{7000, 5000, true, 128, 140},  // the bar never runs past its end
             Case{10, 0, true, 0, 0},           // no maximum: empty and 0 %
         }) {
        EXPECT_EQ(GaugeLength(128, c.value, c.maximum), c.length) << c.value << "/" << c.maximum;
        EXPECT_EQ(GaugePercent(c.value, c.maximum, c.atLeastOne), c.percent) << c.value << "/" << c.maximum;
    }
}

TEST_F(OverlayTest, ALongSkillDescriptionScrollsByItsExtraLines) {
    __SetSkillTextScroll(12);
    EXPECT_EQ(g_pViewKey->__GetEnable(g_pViewKey), 1);
    EXPECT_EQ(g_pViewKey->range, 4 * (GetFontHeight() + 1));
    __SetSkillTextScroll(8);
    EXPECT_EQ(g_pViewKey->__GetEnable(g_pViewKey), 0);
}

TEST_F(OverlayTest, TheStatusBoxsLastRowClearsItsLowerFrame) {
    SetUIViewOpen(1);
    for (int i = 0; i < 6; ++i) frame();
    keepShot("overlay_status_rows");
    // The attribute box runs from y 173 for 92 rows; its frame's inner edge is at 262. The last label
    // of the third column (and its value) must stand clear above it, with dark leather between.
    EXPECT_GT(brightPixels(300, 246, 100, 12, 120), 20) << "the last row is drawn";
    EXPECT_EQ(brightPixels(300, 258, 100, 3, 120), 0) << "nothing on the rows above the frame";
}

TEST_F(OverlayTest, TheGaugeNumbersStandInTheDarkAboveTheirBars) {
    SetUIViewOpen(1);
    for (int i = 0; i < 6; ++i) frame();
    keepShot("overlay_status_gauges");
    const std::vector<uint8_t> rgb = picture();
    auto white = [&](int top, int rows) {
        int lit = 0;
        for (int y = top; y < top + rows; ++y)
            for (int x = 240; x < 325; ++x) {
                const gl_testing::Rgb c = at(rgb, x, y);
                lit += std::min({c.r, c.g, c.b}) >= 200;
            }
        return lit;
    };
    // The HP, MP and experience bars lie at y 128, 147 and 166 with their troughs a pixel around.
    for (const int bar : {128, 147, 166}) {
        EXPECT_GT(white(bar - 12, 10), 15) << "the numbers of the bar at " << bar;
        EXPECT_EQ(white(bar - 1, 8), 0) << "no letter on the bar at " << bar;
    }
}

TEST_F(OverlayTest, AnEmptyQuestLogSaysSoInItsFirstRow) {
    StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::QuestLogEmpty)], "No quests yet");
    SetUIViewOpen(1);
    for (int i = 0; i < 5; ++i) frame();
    __keyPressedTouch(300, 20);
    frame();
    frame();
    ASSERT_EQ(Array_nCount, 0);
    keepShot("overlay_quest_empty");
    // The row boxes are alike, so what the first holds beyond the second is the line's letters.
    const int first = brightPixels(84, 86, 304, 22, 120), second = brightPixels(84, 122, 304, 22, 120);
    EXPECT_GT(first - second, 60);
}

TEST_F(OverlayTest, StretchedPiecesFadeWithTheirContext) {
    const Cell& body = OverlaySheet::WindowBody;
    const auto brightness = [&](int x) {
        const std::vector<uint8_t> rgb = picture();
        long sum = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = x; i < x + 100; ++i) {
                const gl_testing::Rgb c = at(rgb, i, 100 + j);
                sum += c.r + c.g + c.b;
            }
        return sum;
    };
    GrpContext opaque = gc, faint = gc;
    TK_grpSetContext(&faint, kGrpKeyAlpha, 100);
    DrawImageSclae(WV_pLBuffer, 20, 100, 100, 100, VP_backBox, body.x + 100, body.y + 100, 100, 100, &opaque);
    // An opaque draw just before must not make the faint one opaque too.
    TK_grpDrawImage(WV_pLBuffer, 300, 0, 10, 10, VP_backBox, body.x, body.y, &opaque);
    DrawImageSclae(WV_pLBuffer, 200, 100, 100, 100, VP_backBox, body.x + 100, body.y + 100, 100, 100, &faint);
    const long full = brightness(20), faded = brightness(200);
    ASSERT_GT(full, 0);
    EXPECT_LT(faded, full * 6 / 10);
    EXPECT_GT(faded, full * 2 / 10);
}

}  // namespace
