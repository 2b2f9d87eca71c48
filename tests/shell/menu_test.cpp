/*
 * Plays touches on the score screen and runs its frames by hand to see what each button does. A
 * touch only marks a button; DrawScorePart, called through frames, carries out its action on the
 * third frame, which is why the tests run three frames before they look.
 */
#include "game/shell/main_menu.h"

#include "game/online/connection.h"
#include "game/shell/save_slots.h"
#include "game/ui/description_box.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "shell/shell_fixture.h"

namespace {

class ScoreScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MainMenu_Reset();
        ListWidget_Reset();
        MessageBox_Reset();
        SaveSlots_Reset();
        SetCurrentState(ShellState::Score, kNoGameState);
        ASSERT_EQ(nGameSubState, ScorePage::Local);
    }
    /// Runs the screen for a number of frames.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) DrawScorePart();
    }
};

TEST_F(ScoreScreenTest, AButtonShowsItsPressedLookForTwoFramesThenRuns) {
    TouchPress_Score(246, 287);  // back
    frames(2);
    EXPECT_EQ(nState, ShellState::Score);
    frames(1);
    EXPECT_EQ(nState, ShellState::MainMenu);
}

TEST_F(ScoreScreenTest, ArrowsStepThroughTheSlotsWithWrap) {
    // Three slots form a ring: previous from 0 gives 2, and next from 2 gives 0.
    TouchPress_Score(150, 80);  // previous
    frames(3);
    EXPECT_EQ(Array_nIndex, 2);
    TouchPress_Score(300, 80);  // next
    frames(3);
    EXPECT_EQ(Array_nIndex, 0);
}

TEST_F(ScoreScreenTest, EmptySlotsAndABusyConnectionTakeNoTouch) {
    ASSERT_EQ(Array_nList[0], kNone);
    TouchPress_Score(240, 245);  // the world-ranking button of a slot that holds a game
    frames(3);
    EXPECT_EQ(Msg_bSet, 0);

    Net_nState = NetState::Waiting;
    // The same point leaves the screen in the first test, so here only the waiting connection
    // holds it back.
    TouchPress_Score(246, 287);
    frames(3);
    EXPECT_EQ(nState, ShellState::Score);
    Net_nState = NetState::Offline;
}

TEST_F(ScoreScreenTest, RankingPageCornerClosesTheDescriptionShownOverTheList) {
    nGameSubState = ScorePage::Ranking;
    Desc_bOn = 1;
    Desc_nDataID = 0;
    Desc_nTime = g_nCurrentTime - 1;
    Desc_nX = 250;
    Desc_nY = 150;
    Desc_nWidth = 100;
    ASSERT_EQ(Desc_IsShow(), 1);
    // The box spans x from 250 to 350. A touch at 310 is inside but leaves it open, while 340, 10
    // from the right edge, closes it.
    TouchPress_Score(250 + 60, 160);  // inside the box, beside its corner
    EXPECT_EQ(Desc_bOn, 1);
    TouchPress_Score(250 + 100 - 10, 160);
    EXPECT_EQ(Desc_bOn, 0);
}

}  // namespace
