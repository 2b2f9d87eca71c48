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

// The choice window's two rules are brass: under the title a lit face of two rows, the lower
// darker, in the middle one row; each has a dark line along its lower edge.
TEST_F(GameOverDrawTest, TheChoiceWindowsRulesAreBrassAboveADarkLine) {
    nGameSubState = GameOverPage::Choice;
    GameOver_Draw();
    const auto rgb = picture();
    constexpr Rgb kFace{220, 176, 66}, kFaceShade{155, 115, 35}, kShadow{42, 24, 16};
    const int top = (SCREEN_HEIGHT - 303) / 2, x = SCREEN_HALF_WIDTH;
    struct Row {
        int y;
        Rgb colour;
    } rows[] = {{top + 46, kFace},
                {top + 47, kFaceShade},
                {top + 48, kShadow},
                {top + 303 / 2, kFace},
                {top + 303 / 2 + 1, kShadow}};
    for (const Row& r : rows) {
        // Within the renderer's rounding of a fill colour.
        const Rgb seen = at(rgb, x, r.y);
        EXPECT_TRUE(std::abs(seen.r - r.colour.r) <= 1 && std::abs(seen.g - r.colour.g) <= 1 &&
                    std::abs(seen.b - r.colour.b) <= 1)
            << "row " << r.y - top << ": " << seen;
    }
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
