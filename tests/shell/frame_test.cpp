/*
 * Calls the shell's frame timer and key handlers by hand on a virtual clock and checks the globals
 * they leave behind. fireAfter moves the clock and runs EVENT_TIMEOUT, and a changed
 * g_nCurrentFrame is its sign that a frame ran; press puts a key in swData and runs
 * EVENT_KEYPRESS. When the run loop itself fires the timer, the base fixture's recorder only logs
 * the time in firings() and no frame runs. Because the state is global, the tests set the state,
 * page or cursor they depend on before they act.
 */
#include "game/shell/frame.h"

#include "game/character/shortcuts.h"
#include "game/shell/game_keys.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "runtime/key_layout.h"
#include "shell_fixture.h"

namespace {

class Frame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetTick(0);
        // Both tick marks start at the current clock, so the first fireAfter measures just the
        // time it advances.
        g_nowTick = g_preTick = now();
    }
    /// One firing of the frame timer, `ms` after the previous; true when a frame ran.
    bool fireAfter(int64_t ms) {
        advance(ms);
        const int before = g_nCurrentFrame;
        EVENT_TIMEOUT();
        return g_nCurrentFrame != before;
    }
    void press(int key) {
        swData = key;
        EVENT_KEYPRESS();
    }
};

TEST_F(Frame, AtMostOneFrameRunsEvery48Ms) {
    EXPECT_TRUE(fireAfter(100));
    const int64_t lastFrame = now();
    // 30 ms is under the 48 ms minimum: the frame is refused, but the callback still arms the
    // timer again.
    EXPECT_FALSE(fireAfter(30));
    // The retry comes 10 ms later, and measures from the last frame that ran.
    runFor(12);
    ASSERT_EQ(firings().size(), 1u);
    // The next step waits for lastFrame + 47 - now(), which has to be positive for the clock to
    // move forward.
    ASSERT_LT(now(), lastFrame + 47);
    EXPECT_EQ(firings()[0], lastFrame + 40);
    // 47 ms is one short. The millisecond after it makes 48, and g_runTerm then holds the whole
    // span since the last frame, although refused firings lie between.
    EXPECT_FALSE(fireAfter(lastFrame + 47 - now()));
    EXPECT_TRUE(fireAfter(1));
    EXPECT_EQ(g_runTerm, 48);
}

TEST_F(Frame, TwoFiringsInTheSameMillisecondBothRun) {
    EXPECT_TRUE(fireAfter(60));
    // An elapsed time of 0 is let through, although 30 or 47 ms is refused.
    EXPECT_TRUE(fireAfter(0));
}

TEST_F(Frame, NoFrameRunsWhileANativeScreenLiesOver) {
    g_SleepFlush = 1;
    // 60 ms is past the minimum, so it is the flag alone that holds this frame back.
    EXPECT_FALSE(fireAfter(60));
    g_SleepFlush = 0;
    EXPECT_TRUE(fireAfter(60));
}

TEST_F(Frame, ClockWrapOfTheLowWordStillMeasures) {
    // 20 ms past a wrap of the clock's low 32 bits.
    host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>((int64_t{411} << 32) + 20));
    // The last frame lies 10 ms before the wrap: its low word is 0xFFFFFFF6 and the current one is
    // 20, yet the difference has to come out as 30.
    g_nowTick = now() - 30;
    EVENT_TIMEOUT();
    EXPECT_EQ(g_runTerm, 30);
    // A refused firing leaves the mark of the last frame alone; moving it would make each retry
    // start measuring afresh.
    EXPECT_EQ(g_nowTick, now() - 30);
    g_nowTick = now() - 48;
    const int before = g_nCurrentFrame;
    EVENT_TIMEOUT();
    EXPECT_EQ(g_runTerm, 48);
    EXPECT_NE(g_nCurrentFrame, before);
}

TEST_F(Frame, MainMenuCursorWrapsBothWays) {
    nState = ShellState::MainMenu;
    nMenuIndex[MenuCursor::Main] = 0;
    // The cursor runs from 0 to 5, so Up from 0 lands on 5. Digit2 acts as Up and Digit8 as Down.
    press(GameKey::Up);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 5);
    press(GameKey::Digit8);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 0);
    press(GameKey::Digit2);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 5);
    press(GameKey::Down);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 0);
}

TEST_F(Frame, StartPageCursorTurnsOverThreeChoices) {
    nState = ShellState::MainMenu;
    nGameSubState = MainMenuPage::Start;
    nMenuIndex[MenuCursor::Main] = 0;
    // This page moves UI_nCursor, with the values 0 to 2, and not the main menu's own cursor.
    UI_nCursor = 0;
    press(GameKey::Up);
    EXPECT_EQ(UI_nCursor, 2);
    press(GameKey::Down);
    EXPECT_EQ(UI_nCursor, 0);
    // Back climbs one level a press: first to the first menu page with its cursor at -1, then to
    // the title.
    press(GameKey::Back);
    EXPECT_EQ(nGameSubState, MainMenuPage::First);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], -1);
    press(GameKey::Back);
    EXPECT_EQ(nState, ShellState::Title);
}

TEST_F(Frame, HandsetKeysOnlyMoveTheAutoHuntDeadline) {
    for (int state : {ShellState::Title, ShellState::MainMenu, ShellState::Score, ShellState::Game}) {
        nState = state;
        nMenuIndex[MenuCursor::Main] = 2;
        // With input on and no key held, a key that got through to the game would show in
        // bKeyPressed.
        Key_bActive = 1;
        bKeyPressed = 0;
        g_nCurrentTime = 1000;
        press(140);
        // The deadline is the current time plus 180000: 1000 + 180000 = 181000.
        EXPECT_EQ(Key_nAutoHunt, 181000);
        EXPECT_EQ(nState, state);
        EXPECT_EQ(nMenuIndex[MenuCursor::Main], 2);
        EXPECT_EQ(bKeyPressed, 0);
    }
}

TEST_F(Frame, ReleaseOnlyReachesTheGame) {
    nState = ShellState::MainMenu;
    nMenuIndex[MenuCursor::Main] = 3;
    // Outside the game a release is dropped, so it neither moves the cursor nor sets bKeyReleased.
    press(GameKey::Released);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], 3);
    EXPECT_EQ(bKeyReleased, 0);

    nState = ShellState::Game;
    Key_bActive = 1;
    press(GameKey::Released);
    EXPECT_EQ(bKeyReleased, 1);
    EXPECT_EQ(bKeyPressed, 0);
}

TEST_F(Frame, GameKeysWaitForTheNextGameFrameWhileInputIsOn) {
    nState = ShellState::Game;
    Key_bActive = 0;
    press(GameKey::Ok);
    EXPECT_EQ(bKeyPressed, 0);
    Key_bActive = 1;
    // An old release is planted here to show that a new press clears it.
    bKeyReleased = 1;
    press(GameKey::Ok);
    EXPECT_EQ(bKeyPressed, 1);
    EXPECT_EQ(nKeyCode, GameKey::Ok);
    EXPECT_EQ(bKeyReleased, 0);
}

TEST_F(Frame, TitleKeyOpensTheMainMenu) {
    nState = ShellState::Title;
    press(GameKey::Ok);
    EXPECT_EQ(nState, ShellState::MainMenu);
    EXPECT_EQ(nGameSubState, MainMenuPage::First);
    EXPECT_EQ(nMenuIndex[MenuCursor::Main], -1);
    EXPECT_EQ(nGameState, kNoGameState);
}

TEST_F(Frame, StateChangeArmsTheFrameTimerAndRestartsTheFrameCount) {
    // Any count other than 0 makes the restart visible.
    g_nCurrentFrame = 40;
    SetCurrentState(ShellState::Options, kNoGameState);
    EXPECT_EQ(g_nCurrentFrame, 0);
    EXPECT_EQ(nGameState, kNoGameState);
    // The clock has not moved since the state change, so this is also the moment the timer was
    // armed.
    const int64_t changed = now();
    runFor(nTimerGap + 5);
    ASSERT_EQ(firings().size(), 1u);
    EXPECT_EQ(firings()[0], changed + nTimerGap);
    // The in-game state is entered through the state machine; the frozen field has no entry action.
    SetCurrentState(ShellState::Game, GAMESTATE_FROZEN);
    EXPECT_EQ(nState, ShellState::Game);
    EXPECT_EQ(nGameState, GAMESTATE_FROZEN);
}

TEST_F(Frame, ButtonAnimationDeliversItsKeyAtTheFifthFrame) {
    nState = ShellState::Game;
    nGameState = GAMESTATE_FIELD;
    Evt_nEvent = -1;
    KeySet_Create(0);         // OK is no party key in this layout
    pSelectedCharacter = -1;  // nobody takes the held key this frame
    Key_nAutoHunt = 1 << 30;  // no menu opens by itself meanwhile
    Key_bActive = 1;
    SetButtonTouchState(1, 4, -1, 3, GameKey::Ok);
    for (int frame = 1; frame <= 4; ++frame) {
        // 50 ms is over the minimum, so each call is one frame and the loop counts the frames of
        // the animation.
        ASSERT_TRUE(fireAfter(50));
        EXPECT_EQ(S_bKeyPressed, 0) << frame;
    }
    // The same frame's field step hands the key to the controlled hero.
    ASSERT_TRUE(fireAfter(50));
    EXPECT_EQ(S_bKeyPressed, 1);
    EXPECT_EQ(S_nKeyCode, GameKey::Ok);
    EXPECT_EQ(nKeyCode, GameKey::Ok);
    // Delivery also clears the button state, so the key is not left behind for a later frame.
    EXPECT_EQ(gButtonTouchState.active, 0);
    EXPECT_EQ(gButtonTouchState.key, -1);
}

TEST_F(Frame, InitAppLeavesNoMapLoaded) {
    // Starts from a value other than -1, so that the change made by InitApp can be seen.
    Map_nID = 0;
    InitApp();
    EXPECT_EQ(Map_nID, -1);
    EXPECT_EQ(nTimerGap, 20);
    EXPECT_EQ(Pos_nActBarX, 172);
    EXPECT_EQ(Pos_nActBarY, 300);
    EXPECT_EQ(Key_nAutoHunt, g_nCurrentTime + 180000);
}

}  // namespace
