/*
 * Checks the table of touch rectangles: a press marks the rectangle under the point, and later
 * frames count until it fires and delivers its id or key. The list is rebuilt from the current
 * shell and game state, so the tests set those first and then call makeTouchObjectList, or fill
 * the table by hand after initTouchObj.
 */
#include "game/touch/touch_objects.h"

#include <gtest/gtest.h>

#include "game/shell/frame.h"
#include "game/touch/touch_links.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"

namespace {

class TouchObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TouchLinks_Reset();
        // Both states must be set before the list is built, as they decide which rectangles it
        // gets.
        nState = ShellState::Game;
        nGameState = GAMESTATE_REGISTER;
        makeTouchObjectList();
    }
    /// Frames until a rectangle fires, at most 20.
    static int framesUntilFired() {
        // Runs real frames and so uses up the pending press; -1 means that nothing fired.
        for (int frame = 1; frame <= 20; ++frame)
            if (procTouchObj()) return frame;
        return -1;
    }
};

TEST_F(TouchObjectsTest, RegistrationButtonFiresOnTheSixthFrame) {
    ASSERT_EQ(pointPressTouchObj(136, 240), 1);
    EXPECT_EQ(framesUntilFired(), 6);
    EXPECT_EQ(Array_nIndex, -1);
    EXPECT_EQ(swData, 20);
    EXPECT_EQ(TOUCH_OBJ[1].pressed, 0);
    // The counter stays: a second press fires at once.
    pointPressTouchObj(136, 240);
    EXPECT_EQ(framesUntilFired(), 1);
}

TEST_F(TouchObjectsTest, EdgesAndEmptySpace) {
    EXPECT_EQ(pointPressTouchObj(183, 240), 0);  // the right edge of the left button
    EXPECT_EQ(pointPressTouchObj(10, 10), 0);
    EXPECT_EQ(procTouchObj(), 0);
}

TEST_F(TouchObjectsTest, OnlyTheFirstOfOverlappingRectanglesIsPressed) {
    initTouchObj();
    setTouchObj(7, 0, 0, 50, 50, -1, 1);
    setTouchObj(8, 10, 10, 50, 50, -1, 1);
    pointPressTouchObj(20, 20);
    EXPECT_EQ(TOUCH_OBJ[0].pressed, 1);
    EXPECT_EQ(TOUCH_OBJ[1].pressed, 0);
    EXPECT_EQ(framesUntilFired(), 2);
    EXPECT_EQ(Array_nIndex, 7);
}

TEST_F(TouchObjectsTest, TableHoldsThirtyAndDropsTheRest) {
    initTouchObj();
    // Rectangle i covers x from i * 10 to i * 10 + 9, so the press at 305 below falls on number
    // 30, the first one dropped.
    for (int i = 0; i < kTouchObjectCount + 3; ++i) setTouchObj(i, i * 10, 0, 10, 10, -1, 1);
    EXPECT_EQ(getNewTouchObj(), -1);
    EXPECT_EQ(TOUCH_OBJ[kTouchObjectCount - 1].id, kTouchObjectCount - 1);
    EXPECT_EQ(pointPressTouchObj(305, 5), 0);
}

TEST_F(TouchObjectsTest, ScreensWithoutRectanglesLeaveTheListEmpty) {
    nGameState = GAMESTATE_FIELD;
    makeTouchObjectList();
    // The next free index doubles as the number of rectangles in use, and is -1 once the table is
    // full.
    EXPECT_EQ(getNewTouchObj(), 0);
    nGameState = GAMESTATE_MAIL;
    makeTouchObjectList();
    EXPECT_EQ(getNewTouchObj(), 6);
}

TEST_F(TouchObjectsTest, RankingRowsFollowTheListWindow) {
    nState = ShellState::Score;
    nGameState = kNoGameState;
    nGameSubState = 1;
    Array_nType = 15;
    Array_nBeginY = 4;
    Array_nViewHeight = 7;
    makeTouchObjectList();
    EXPECT_EQ(getNewTouchObj(), 7);
    // The id is the list entry, not the row on screen: the window starts at 4, so its third row is
    // entry 6.
    EXPECT_EQ(TOUCH_OBJ[2].id, 6);
    EXPECT_EQ(TOUCH_OBJ[2].y, 95 + 48);
    EXPECT_EQ(TOUCH_OBJ[2].x, 150);
    Array_nType = 16;
    makeTouchObjectList();
    EXPECT_EQ(getNewTouchObj(), 3);
}

}  // namespace
