/*
 * Draws the event overlay on a screen just filled with black and reads the centre pixel back, so
 * the fade level alone decides the grey that comes out. The fixture resets the event state around
 * each test and sets the fade colour to white.
 */
#include <gtest/gtest.h>

#include "game/story/event_script.h"
#include "game/story/events.h"
#include "game/world/game_state.h"
#include "game/world/map_load.h"
#include "ui/ui_fixture.h"

namespace {

// The colour overlay of the event scene over a black screen, with no map behind it.
class EventSceneTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Events_Reset();
        Map_nID = kNone;
        Evt_nPlayState = EvtPlay::Running;
        Evt_nColor = 0xFFFFFF;
    }
    void TearDown() override {
        Events_Reset();
        UiTest::TearDown();
    }
};

TEST_F(EventSceneTest, EachFadeLevelCoversTheFieldByItsShare) {
    struct Case {
        int level;
        int grey;  // white over black
    };
    // Each level takes a quarter off the cover: 255 * (4 - level) / 4 rounded down, so level 1
    // gives 191.
    for (const Case c : {Case{0, 255}, Case{1, 191}, Case{2, 127}, Case{3, 63}}) {
        fill(0, 0, 480, 320, 0x000000);
        Evt_nFade = c.level;
        Evt_Draw();
        const gl_testing::Rgb drawn = pixel(240, 160);
        EXPECT_NEAR(drawn.r, c.grey, 8) << "level " << c.level;
        EXPECT_NEAR(drawn.g, c.grey, 8) << "level " << c.level;
    }
    fill(0, 0, 480, 320, 0x000000);
    Evt_nFade = kNone;
    Evt_Draw();
    EXPECT_EQ(pixel(240, 160), (gl_testing::Rgb{0, 0, 0})) << "no overlay";
}

}  // namespace
