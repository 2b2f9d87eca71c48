#include <cstdlib>

#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/world/game_over.h"
#include "game/world/game_state.h"
#include "platform/gl_fixture.h"
#include "runtime/draw.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "world_fixture.h"

namespace {

using gl_testing::Rgb;

class GameOverDrawTest : public gl_testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
    }
    void TearDown() override {
        nGameSubState = 0;
        WV_releaseMediaData();
        WV_resetScreenState();
        GlTest::TearDown();
    }
};

// The choice window's two rules: under the title a light band of two rows, in the middle a light
// row; each has a dark row along its lower edge.
TEST_F(GameOverDrawTest, TheChoiceWindowsRulesAreLightAboveDark) {
    nGameSubState = GameOverPage::Choice;
    GameOver_Draw();
    const auto rgb = picture();
    constexpr Rgb kLight{123, 116, 92}, kDark{57, 51, 39};
    const int top = (SCREEN_HEIGHT - 303) / 2, x = SCREEN_HALF_WIDTH;
    struct Row {
        int y;
        Rgb colour;
    } rows[] = {{top + 46, kLight},
                {top + 47, kLight},
                {top + 48, kDark},
                {top + 303 / 2, kLight},
                {top + 303 / 2 + 1, kDark}};
    for (const Row& r : rows) EXPECT_EQ(at(rgb, x, r.y), r.colour) << "row " << r.y - top;
}

// A result page's text is centred on the screen and stays inside its box, whatever alignment the
// drawing before it left behind.
TEST_F(GameOverDrawTest, AResultPagesTextIsCentredInItsBox) {
    world_testing::WorldBundle bundle;
    ASSERT_EQ(WV_initializeScreenBufferFrom(bundle.build(world_testing::worldContent()).files.at("font.bar")),
              1);
    nGameSubState = GameOverPage::MatchMessage;
    SetFontAlign(kAlignLeft);
    StrCpy2(Net_strMsg, "");
    GameOver_Draw();
    const auto blank = picture();
    SetFontAlign(kAlignLeft);
    StrCpy2(Net_strMsg, "MMMMMMMM");
    GameOver_Draw();
    const auto shown = picture();
    StrCpy2(Net_strMsg, "");
    // The glyphs are the bright pixels that the text added.
    int left = SCREEN_WIDTH, right = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (at(shown, x, y) != at(blank, x, y) && at(shown, x, y).r > 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the text is drawn";
    EXPECT_NEAR((left + right) / 2, SCREEN_HALF_WIDTH, 4);
    EXPECT_GE(left, (SCREEN_WIDTH - 150) / 2);
}

}  // namespace
