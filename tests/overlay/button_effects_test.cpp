/*
 * Checks that a button's action runs from drawing and not from the touch: SetTouchEffect records a
 * position, an id, a number of fade frames and a type, and DrawTouchEffect runs the action when
 * the fade ends. There is a single global effect, so setting a new one replaces the one pending.
 * Tests that care only about the action pass 0 frames and draw once.
 */
#include "game/overlay/button_effects.h"

#include <gtest/gtest.h>

#include "game/data/ids/texts.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/touch/scroll_object.h"
#include "overlay/overlay_fixture.h"
#include "ui/item_window_fixture.h"

using namespace item_window;

namespace {

class ButtonEffectsTest : public ItemWindowTest {
protected:
    // The overlay state is reset after the base fixture, and the help page starts at 0 so that the
    // page numbers below count actions that ran.
    void SetUp() override {
        ItemWindowTest::SetUp();
        resetOverlayState();
        Map_nID = 1;
        g_helpPage = 0;
    }
};

TEST_F(ButtonEffectsTest, TheActionRunsOnTheLastFadeFrame) {
    SetTouchEffect(316, 62, 1, kTouchEffectFrames, EffectType::HelpSelect);
    EXPECT_EQ(GetTouchEffectEnable(), 1);
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, 0);
    EXPECT_EQ(g_TouchEffect.context.alpha, 255);
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, 1);
    EXPECT_EQ(GetTouchEffectEnable(), 0);
    // A finished effect is disabled, so drawing on must not turn the page a second time.
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, 1);

    // Without a fade the action runs on the first frame drawn.
    SetTouchEffect(316, 62, 1, 0, EffectType::HelpSelect);
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, 2);
}

TEST_F(ButtonEffectsTest, HelpPagesWrapAroundAndAReplacedEffectNeverFires) {
    SetTouchEffect(146, 62, 0, kTouchEffectFrames, EffectType::HelpSelect);
    DrawTouchEffect();
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, kHelpPages - 1);

    // The page is the last one here. If the replaced back button fired as well, the two would
    // cancel out and leave the last page; only the forward step alone wraps to 0.
    SetTouchEffect(146, 62, 0, kTouchEffectFrames, EffectType::HelpSelect);
    SetTouchEffect(316, 62, 1, kTouchEffectFrames, EffectType::HelpSelect);
    DrawTouchEffect();
    DrawTouchEffect();
    EXPECT_EQ(g_helpPage, 0);
}

TEST_F(ButtonEffectsTest, BuyingWithoutRoomOrWithoutASelectionBuysNothing) {
    // One free slot in bag 0: product 1 comes in three pieces.
    Bag_nItem[0] = make(Satchel, 1, 2);
    Inven_nItem[0][0] = make(Money, 1, 100);
    g_selectStoreItem = 1;
    SetTouchEffect(292, 163, 0, 0, EffectType::InappBuy);
    DrawTouchEffect();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NoRoom));
    // The refused purchase also drops the selection, and the second half of the test relies on
    // that instead of clearing it itself.
    EXPECT_EQ(g_selectStoreItem, kNone);

    // The selection dropped while the button faded: nothing happens at all.
    Msg_InitBox();
    SetTouchEffect(292, 163, 0, 0, EffectType::InappBuy);
    DrawTouchEffect();
    EXPECT_EQ(Msg_bSet, 0);
}

TEST_F(ButtonEffectsTest, BackupButtonsWorkOnlyOverTheMainMenu) {
    g_openMainMenu = 0;
    for (const int button : {SettingsButton::BackupUpload, SettingsButton::BackupRestore}) {
        // Clearing the box each round makes the second button raise its own message.
        Msg_InitBox();
        SetTouchEffect(179, 333, button, 0, EffectType::SettingsBox);
        DrawTouchEffect();
        EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::MainMenuOnly));
    }
    g_openMainMenu = 1;
    SetTouchEffect(284, 333, SettingsButton::BackupRestore, 0, EffectType::SettingsBox);
    DrawTouchEffect();
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BackupInquiryQuestion));
}

TEST_F(ButtonEffectsTest, ClosingSettingsInsideTheOverlayKeepsTheOverlay) {
    g_uiView.open = 1;
    OpenPopup(PopupKind::Settings);
    ASSERT_EQ(GetOpenPopup(), 1);
    SetTouchEffect(209, 276, CloseId::HelpOrSettings, 0, EffectType::Close);
    DrawTouchEffect();
    // The close takes away only the pop-up. The overlay under it stays open and the shell stays in
    // the game.
    EXPECT_EQ(GetOpenPopup(), 0);
    EXPECT_EQ(GetUIViewOpen(), 1);
    EXPECT_EQ(nState, ShellState::Game);
}

}  // namespace
