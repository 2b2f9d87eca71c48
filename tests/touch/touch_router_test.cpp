/*
 * Sends screen presses, moves and releases through the router and checks what they select and
 * which key the on-screen button will send. The router picks the handler from the shell state,
 * game state and sub-state, so a test sets these before it touches anything. Results are read from
 * the shared cursors and from gButtonTouchState. Scrolling lists choose on release, with the
 * scroll object telling a tap from a drag, while the menus and NPC screens here choose on press.
 */
#include "game/touch/touch_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/data/ids/services.h"
#include "game/item/held_item.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/system_events.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_links.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "host/clock.h"
#include "host/run_loop.h"

namespace {

class RouterTest : public ::testing::Test {
protected:
    // Starts with no message box, no description and no connection, since an open box or a busy
    // server changes who gets a press.
    void SetUp() override {
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        TouchLinks_Reset();
        TouchRouter_Reset();
        ScrollObject_Initialize();
        InitButtonTouchState();
        Msg_bSet = 0;
        Desc_bOn = 0;
        Net_nState = NetState::Offline;
    }
};

TEST(HitTests, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
    EXPECT_EQ(chekPixelToBox(136, 240, 136, 240, 47, 36), 1);
    EXPECT_EQ(chekPixelToBox(182, 275, 136, 240, 47, 36), 1);
    EXPECT_EQ(chekPixelToBox(183, 240, 136, 240, 47, 36), 0);
    EXPECT_EQ(chekPixelToBox(136, 276, 136, 240, 47, 36), 0);
    // Rows start at 74, are 27 px high and repeat every 28 px, which leaves a gap of one pixel.
    // Row 2 starts at 74 + 2 * 28 = 130, so y 130 gives 2, or -1 when the list has just two rows.
    EXPECT_EQ(SellectkeyButtonBox(200, 74, 136, 342, 74, 101, 28, 5), 0);
    EXPECT_EQ(SellectkeyButtonBox(200, 101, 136, 342, 74, 101, 28, 5), -1);  // the gap between two rows
    EXPECT_EQ(SellectkeyButtonBox(200, 130, 136, 342, 74, 101, 28, 5), 2);
    EXPECT_EQ(SellectkeyButtonBox(200, 130, 136, 342, 74, 101, 28, 2), -1);
    EXPECT_EQ(SellectkeyButtonBox(342, 80, 136, 342, 74, 101, 28, 5), -1);
    // A miss must leave the button state alone; a hit clears its active flag.
    gButtonTouchState.active = 1;
    EXPECT_EQ(CheckKeyEvent(0, 10, 10, 0, 0, 5, 5), 0);
    EXPECT_EQ(gButtonTouchState.active, 1);
    EXPECT_EQ(CheckKeyEvent(0, 1, 1, 0, 0, 5, 5), 1);
    EXPECT_EQ(gButtonTouchState.active, 0);
}

TEST_F(RouterTest, SaveSlotPagePressesTheSlotUnlessTheServerIsBusy) {
    nState = ShellState::MainMenu;
    nGameState = kNoGameState;
    nGameSubState = MainMenuPage::SlotList;
    EVENT_POINT_PRESS(150, 140);
    EXPECT_EQ(gSaveSlotCursor, 1);
    EXPECT_EQ(Array_nIndex, 1);
    EXPECT_EQ(gButtonTouchState.key, 20);
    EXPECT_EQ(gButtonTouchState.frameCount, 4);
    EXPECT_EQ(gButtonTouchState.frame, -1);
    EVENT_POINT_PRESS(150, 270);
    EXPECT_EQ(gSaveSlotCursor, 3);
    // The last entry on this page sends 13, where slot 1 sent 20.
    EXPECT_EQ(gButtonTouchState.key, 13);

    for (int busy : {NetState::Connecting, NetState::Waiting, NetState::Received, NetState::Disconnecting}) {
        Net_nState = busy;
        InitButtonTouchState();
        // The cursor is cleared in this loop so that a press that got through would show as a
        // changed value.
        gSaveSlotCursor = kNone;
        EVENT_POINT_PRESS(150, 80);
        EXPECT_EQ(gSaveSlotCursor, kNone);
        EXPECT_EQ(gButtonTouchState.active, 0);
    }
}

TEST_F(RouterTest, MainMenuButtons) {
    nState = ShellState::MainMenu;
    nGameState = kNoGameState;
    nGameSubState = MainMenuPage::First;
    // The buttons are 40 px apart from y 65, so 65 + 120 = 185 lies on index 3.
    EVENT_POINT_PRESS(200, 65 + 40 * 3);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 3);
    EXPECT_EQ(gButtonTouchState.key, 20);
    nGameSubState = MainMenuPage::Start;
    EVENT_POINT_PRESS(200, 110 + 35 * 2);
    EXPECT_EQ(UI_nCursor, 2);
    EXPECT_EQ(gButtonTouchState.key, 13);
}

TEST_F(RouterTest, MessageBoxTakesThePressFirst) {
    nState = ShellState::MainMenu;
    nGameState = kNoGameState;
    nGameSubState = MainMenuPage::First;
    // Set to a known value so that the last check can tell whether the menu under the box also
    // reacted.
    nMenuIndex[MenuCursor::Main] = 0;
    Msg_bSet = 1;
    Msg_nFormat = MsgFormat::YesNo;
    Msg_nCursor = -1;
    InitTBotton(gTButtonMsg);
    // The order of these calls gives the buttons their cursor values: the second one spans x 270
    // to 329, so a press at 280 yields 1.
    SetTBotton(gTButtonMsg, 150, 200, 60, 30);
    SetTBotton(gTButtonMsg, 270, 200, 60, 30);
    EVENT_POINT_PRESS(280, 210);
    EXPECT_EQ(Msg_nCursor, 1);
    EXPECT_EQ(gButtonTouchState.button, 5);
    EXPECT_EQ(gButtonTouchState.key, 20);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 0);
}

// A list of four entries in a popup whose scroll object is enabled, so taps are resolved against
// the scroll position.
class ProgressListTest : public RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        nState = ShellState::Game;
        nGameState = GAMESTATE_MENU;
        Popup_nType = 1;
        Array_nCount = 4;
        Array_nIndex = 0;
        g_pPopupKey->__SetEnable(g_pPopupKey, 1);
        g_pPopupKey->__SetViewSize(g_pPopupKey, 200);
    }
    void tap(int x, int y) {
        // The scroll object has to see the press first: it compares the release with it to decide
        // between a tap and a drag.
        g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Press, y);
        EVENT_POINT_RELEASE(x, y);
    }
};

TEST_F(ProgressListTest, TapPicksTheRowAtTheScrollPosition) {
    // 74 + 56 = 130 is the top pixel of row 2, and with no scrolling that is entry 2.
    tap(200, 74 + 28 * 2);
    EXPECT_EQ(Array_nIndex, 2);
    EXPECT_EQ(Desc_bOn, 1);
    EXPECT_EQ(gButtonTouchState.frameCount, 2);
    // Scrolled by one row, the same spot is the next entry.
    g_pPopupKey->__SetPosition(g_pPopupKey, -28);
    tap(200, 74 + 28 * 2);
    EXPECT_EQ(Array_nIndex, 3);
}

TEST_F(ProgressListTest, NoRowOrARowPastTheEndClosesTheDescription) {
    Desc_bOn = 1;
    // x 100 lies left of the rows, which begin at 136.
    tap(100, 80);
    EXPECT_EQ(Desc_bOn, 0);
    Desc_bOn = 1;
    Array_nIndex = 1;
    g_pPopupKey->__SetPosition(g_pPopupKey, -56);
    tap(200, 74 + 28 * 3);  // row 3 scrolled by two is entry 5 of 4
    EXPECT_EQ(Desc_bOn, 0);
    // The tap past the end leaves the old selection in place and closes just the description.
    EXPECT_EQ(Array_nIndex, 1);
}

TEST_F(ProgressListTest, DragEndSelectsNothing) {
    g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Press, 150);
    // Moving from 150 to 120 scrolls by -30, and the release that follows counts as the end of a
    // drag.
    EVENT_POINT_MOVE(200, 120);
    EVENT_POINT_RELEASE(200, 120);
    EXPECT_EQ(Desc_bOn, 0);
    EXPECT_EQ(gButtonTouchState.active, 0);
    EXPECT_EQ(g_pPopupKey->__GetPosition(g_pPopupKey), -30);
}

TEST_F(RouterTest, RecipeGridPastTheLastRowSelectsNothing) {
    nState = ShellState::Game;
    nGameState = GAMESTATE_MENU;
    Popup_nType = 0;
    Array_nCount = 23;  // five rows of five, the last one short
    g_pPopupKey->__SetEnable(g_pPopupKey, 1);
    g_pPopupKey->__SetViewSize(g_pPopupKey, 100);
    // Cells are 41 px apart, so this offset hides one row and adds five to the cell number under
    // the finger.
    g_pPopupKey->__SetPosition(g_pPopupKey, -41);
    auto tap = [](int x, int y) {
        g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Press, y);
        EVENT_POINT_RELEASE(x, y);
    };
    tap(137 + 41 * 2, 91 + 41 * 3);  // cell 17, one row down: entry 22
    EXPECT_EQ(Array_nIndex, 22);
    EXPECT_EQ(Desc_bOn, 1);
    EXPECT_EQ(gButtonTouchState.key, 20);
    // Cleared so that the checks after the second tap can't pass on what the first one left
    // behind.
    Desc_bOn = 0;
    InitButtonTouchState();
    tap(137, 91 + 41 * 4);  // cell 20 is entry 25, past the rows
    EXPECT_EQ(Array_nIndex, 22);
    EXPECT_EQ(Desc_bOn, 0);
    EXPECT_EQ(gButtonTouchState.active, 0);
}

class NpcScreenTest : public RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        nState = ShellState::Game;
        // A page that is still typing would take the press for itself, so the tests begin with it
        // complete.
        Text_bPageCompleted = 1;
        Text_nOptCount = 0;
        Desc_bDisplay = 1;
    }
    void press(int x, int y) {
        // Clears the previous button first, so the checks after a press see what that press alone
        // did.
        InitButtonTouchState();
        EVENT_POINT_PRESS(x, y);
    }
};

TEST_F(NpcScreenTest, TalkOptionsPageAndClose) {
    nGameState = GAMESTATE_NPC_TALK;
    Text_nOptCount = 2;
    Text_nTouchPos[0] = {140, 100};
    Text_nTouchPos[1] = {140, 130};
    // y 128 is above the second option's stored y of 130 and still picks it: the stored point is
    // not the top edge of the area that reacts.
    press(150, 128);
    EXPECT_EQ(Text_nOptSIndex, 1);
    EXPECT_EQ(gButtonTouchState.key, GameKey::Ok);

    // While the page still types, any press finishes it, whatever lies under it.
    Text_bPageCompleted = 0;
    press(210, 280);
    EXPECT_EQ(gButtonTouchState.key, GameKey::Ok);
    EXPECT_EQ(gButtonTouchState.frame, -1);

    Text_bPageCompleted = 1;
    // The same point as before now closes the talk, because the page is complete.
    press(210, 280);
    EXPECT_EQ(gButtonTouchState.key, GameKey::Back);
}

TEST_F(NpcScreenTest, QuestOfferHasTwoButtonsWithTheirOwnFrames) {
    nGameState = GAMESTATE_NPC_QUEST;
    State_nParam = NPCDlg_Set(0, QuestDialog::Offer, 3);
    press(150, 280);
    EXPECT_EQ(UI_nCursor, 0);
    EXPECT_EQ(gButtonTouchState.button, 1);
    press(262, 280);
    // The cursor carries the answer: the second button also sends Ok, but with UI_nCursor at 1.
    EXPECT_EQ(UI_nCursor, 1);
    EXPECT_EQ(gButtonTouchState.button, 6);
    EXPECT_EQ(gButtonTouchState.key, GameKey::Ok);
}

TEST_F(NpcScreenTest, EquipmentSlotOpensItsDescriptionAndTheCornerClosesIt) {
    nGameState = GAMESTATE_NPC_FUNC;
    NPC_nFuncType = NpcFunc::HeroEquipment;
    Cursor_nInfo = 0;
    // Must run before the next line, which reads the origin it sets in UI_nX and UI_nY.
    UI_SetCoord(241, 303, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // Two columns per row: second row, right column is 1 * 2 + 1 = 3.
    const int x = UI_nX + 23 + 147, y = UI_nY + 80 + 48;  // slot 3: right column, second row
    press(x + 5, y + 5);
    EXPECT_EQ(CursorWord::slot(Cursor_nInfo), 3);
    EXPECT_EQ(CursorWord::source(Cursor_nInfo), CursorSource::Equipment);
    EXPECT_EQ(Desc_bOn, 1);

    Desc_nX = 20;
    Desc_nY = 40;
    Desc_nWidth = 200;
    Desc_bDisplay = 1;  // the box has been drawn since it opened
    press(Desc_nX + Desc_nWidth - 30, Desc_nY);
    EXPECT_EQ(Desc_bOn, 0);
    // Closing the description keeps the slot selected.
    EXPECT_EQ(CursorWord::slot(Cursor_nInfo), 3);
}

}  // namespace
