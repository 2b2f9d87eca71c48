/*
 * Drives one scroll object through its function pointers and checks how presses, drags and frame
 * updates turn into a position, a glide and a scroll bar place. The fixture's virtual clock
 * supplies the time between press and release, so a test sets the speed of a drag with advance.
 * With the view size of 200 set there, positions come to rest between -200 and 0. The last test
 * turns to the shared objects and their pointers.
 */
#include "game/touch/scroll_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/clock.h"
#include "host/run_loop.h"

namespace {

class ScrollObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        Scroll_Initialize(&obj);
        obj.__SetEnable(&obj, 1);
        obj.__SetViewSize(&obj, 200);
    }
    static void advance(int64_t ms) { host::RunLoop::main().clock().sleep(ms); }
    int event(int kind, int coord) { return obj.__KeyEvent(&obj, kind, coord); }

    ScrollObject obj{};
};

TEST_F(ScrollObjectTest, TapIsPassedOnAndLeavesThePosition) {
    // An event that returns 0 was kept by the object and 1 hands it on, so a release without
    // movement can still count as a tap.
    EXPECT_EQ(event(ScrollEvent::Press, 50), 0);
    EXPECT_EQ(obj.__GetStatus(&obj), 1);
    EXPECT_EQ(obj.__GetEvent(&obj), 0);
    EXPECT_EQ(event(ScrollEvent::Release, 50), 1);
    EXPECT_EQ(obj.__GetPosition(&obj), 0);
    EXPECT_EQ(obj.__GetStatus(&obj), 0);
}

TEST_F(ScrollObjectTest, QuickFlickGlidesWithTheShareOfTheDrag) {
    obj.__SetPosition(&obj, -50);
    event(ScrollEvent::Press, 100);
    event(ScrollEvent::Move, 40);
    EXPECT_EQ(obj.__GetEvent(&obj), 1);
    EXPECT_EQ(obj.__GetPosition(&obj), -110);
    advance(150);
    EXPECT_EQ(event(ScrollEvent::Release, 40), 0);
    // A 60 px drag released after 150 ms keeps 450 / 600 of it: 45 px a frame upward.
    EXPECT_FLOAT_EQ(obj.velocity, -45.0f);
    obj.__Update(&obj);
    EXPECT_EQ(obj.__GetPosition(&obj), -110 - 30 - 45);
}

TEST_F(ScrollObjectTest, SlowDragLeavesNoGlide) {
    obj.__SetPosition(&obj, -100);
    event(ScrollEvent::Press, 100);
    event(ScrollEvent::Move, 80);
    // 900 ms is longer than the 600 in the flick's share, so nothing of this 20 px drag is left as
    // speed.
    advance(900);
    event(ScrollEvent::Release, 80);
    EXPECT_FLOAT_EQ(obj.velocity, 0.0f);
    obj.__Update(&obj);
    EXPECT_EQ(obj.__GetPosition(&obj), -120);
}

TEST_F(ScrollObjectTest, OverscrollSpringsBackAThirdAFrame) {
    obj.__SetPosition(&obj, 30);
    const float expected[] = {20.0f, 13.333333f, 8.888889f};
    for (float e : expected) {
        // One update takes off a third of what lies past the edge: 30 loses 10, then 20 loses
        // 6.67.
        obj.__Update(&obj);
        EXPECT_NEAR(obj.position, e, 1e-4);
    }
    // The far edge is minus the view size: -260 is 60 px past -200, and one update brings back 20.
    obj.__SetPosition(&obj, -260);
    obj.__Update(&obj);
    EXPECT_FLOAT_EQ(obj.position, -240.0f);
}

TEST_F(ScrollObjectTest, NoSpringWhileTheFingerIsDown) {
    obj.__SetPosition(&obj, 30);
    event(ScrollEvent::Press, 10);
    obj.__Update(&obj);
    EXPECT_EQ(obj.__GetPosition(&obj), 30);
}

TEST_F(ScrollObjectTest, BarPosition) {
    obj.__SetPosition(&obj, -100);
    // 100 of 200 px scrolled is half, so the bar stands at 25 of 50.
    EXPECT_EQ(obj.__GetBarPosition(&obj, 50), 25);
    obj.__SetPosition(&obj, 40);
    EXPECT_EQ(obj.__GetBarPosition(&obj, 50), 0);
    obj.__SetPosition(&obj, -400);
    EXPECT_EQ(obj.__GetBarPosition(&obj, 50), 50);
    obj.__SetViewSize(&obj, 0);
    EXPECT_EQ(obj.__GetBarPosition(&obj, 50), 0);
}

TEST_F(ScrollObjectTest, DisabledObjectPassesEverythingOn) {
    obj.__SetPosition(&obj, -70);
    obj.enabled = 0;
    // While disabled, the position reads as 0 although -70 was set before.
    EXPECT_EQ(obj.__GetPosition(&obj), 0);
    for (int kind : {ScrollEvent::Press, ScrollEvent::Move, ScrollEvent::Release})
        EXPECT_EQ(event(kind, 5), 1);
    EXPECT_EQ(obj.__GetStatus(&obj), 0);
}

TEST(ScrollObjects, TheFourPointersAreSetUp) {
    ScrollObject_Initialize();
    ScrollObject* all[] = {g_pViewKey, g_pNPCKey, g_pPopupKey, g_pStoreKey};
    ScrollObject* owners[] = {&g_scViewKey, &g_scNPCKey, &g_scPopupKey, &g_scStoreKey};
    for (int i = 0; i < 4; ++i) {
        // ASSERT ends the test on a wrong pointer, because the lines below call through it.
        ASSERT_EQ(all[i], owners[i]);
        EXPECT_EQ(all[i]->__GetEnable(all[i]), 0);
        EXPECT_EQ(all[i]->__KeyEvent(all[i], ScrollEvent::Press, 0), 1);
    }
}

}  // namespace
