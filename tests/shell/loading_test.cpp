/*
 * Steps the start-up pages on a virtual clock: the logo, the agreement if it is still open, and
 * the title, which loads in steps and then waits for a touch. tickAfter advances the clock and
 * runs one LoadingAPP tick, while KeyPressedLoading delivers touches. The hooks are replaced by
 * ones that write to hookLog, so timer arming, load steps and the end of start-up can be counted
 * without real loading. g_nAlphaTime is the time spent on the current page, and both ticks and
 * touches depend on it.
 */
#include "game/shell/loading.h"

#include "runtime/screen.h"
#include "shell_fixture.h"

namespace {

struct HookLog {
    std::vector<int> armed;
    int removed = 0;
    int ended = 0;
    int steps = 0;
    int lastStep = 7;
};
HookLog hookLog;

int countStep() {
    // Reports completion on the seventh call only. Further calls still raise the count, so a step
    // run too many shows up in the tests.
    return ++hookLog.steps == hookLog.lastStep ? 1 : 0;
}

class Loading : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The log is global and SetUp can run twice within one test, so it is emptied here.
        hookLog = {};
        Loading_SetHooks({
            .loadProcess = countStep,
            .loadEnd = [] { ++hookLog.ended; },
            .removeLoadingTimer = [] { ++hookLog.removed; },
            .armLoadingTimer = [](int ms) { hookLog.armed.push_back(ms); },
        });
        ResetSysTimer();
    }
    void tickAfter(int64_t ms) {
        advance(ms);
        LoadingAPP(0, 0);
    }
};

TEST_F(Loading, LongTickCountsFiftyMilliseconds) {
    tickAfter(200);
    // One tick adds at most 50 ms of page time, however long the gap before it was.
    EXPECT_EQ(g_nAlphaTime, 50);
    EXPECT_EQ(hookLog.armed.back(), 8);
}

TEST_F(Loading, LogoLeadsToTheAgreementUntilThePlayerAgreed) {
    for (bool agreed : {false, true}) {
        Loading_Reset();
        SetUp();
        // Has to follow SetUp, which resets the device settings and would wipe the answer.
        Config_SetAgree(agreed ? 1 : 0);
        int ticks = 0;
        // The bound on ticks ends the loop if the page never changes.
        while (g_nLoadStatus == LoadPage::Logo && ticks < 1000) {
            tickAfter(50);
            ++ticks;
        }
        // A little over 5.5 s of page time.
        EXPECT_EQ(ticks, 111) << agreed;
        EXPECT_EQ(g_nLoadStatus, agreed ? LoadPage::Title : LoadPage::Agreement);
        EXPECT_EQ(g_nAlphaTime, 0);
    }
}

TEST_F(Loading, AgreementButtonIncludesItsEdges) {
    struct Case {
        int x, y;
        bool agrees;
    };
    // The button covers x from 175 to 305 and y from 275 to 320, edges included; 174, 306 and 274
    // already miss.
    for (const Case c : {Case{175, 275, true}, Case{305, 320, true}, Case{240, 300, true},
                         Case{174, 300, false}, Case{200, 274, false}, Case{306, 300, false}}) {
        DeviceSettings_Reset();
        g_nLoadStatus = LoadPage::Agreement;
        g_nAlphaTime = 300;
        // A touch of kind 2 does nothing even inside the button; only kind 1 at the same point
        // agrees.
        KeyPressedLoading(c.x, c.y, 2);
        EXPECT_EQ(g_nLoadStatus, LoadPage::Agreement);
        KeyPressedLoading(c.x, c.y, 1);
        EXPECT_EQ(Config_GetAgreel(), c.agrees ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(g_nLoadStatus, c.agrees ? LoadPage::Title : LoadPage::Agreement);
        if (c.agrees) {
            EXPECT_EQ(g_nAlphaTime, 0);
            // Kept for the next start.
            DeviceSettings_Reset();
            // The settings in memory were just reset, so the 1 can only come from what the touch
            // stored.
            Config_System(ConfigMode::Load);
            EXPECT_EQ(Config_GetAgreel(), 1);
        }
    }
}

TEST_F(Loading, TitleTakesATouchOnlyWellAfterLoading) {
    g_nLoadStatus = LoadPage::Title;
    // The page time is far past the limit, so unfinished loading is the only thing that blocks the
    // touch.
    g_nAlphaTime = 5000;
    KeyPressedLoading(10, 10, 1);
    EXPECT_EQ(g_nSuccesLoad, LoadProgress::Loading);
    g_nSuccesLoad = LoadProgress::Complete;
    // The limit is exclusive: 1200 is still refused and 1201 confirms.
    g_nAlphaTime = 1200;
    KeyPressedLoading(10, 10, 1);
    EXPECT_EQ(g_nSuccesLoad, LoadProgress::Complete);
    g_nAlphaTime = 1201;
    KeyPressedLoading(10, 10, 1);
    EXPECT_EQ(g_nSuccesLoad, LoadProgress::Confirmed);
}

TEST_F(Loading, TitleRunsOneStepATickThenWaitsAndEnds) {
    g_nLoadStatus = LoadPage::Title;
    Config_SetSoundBGM(0);
    std::vector<int> dotsDrawn;
    while (g_nSuccesLoad == LoadProgress::Loading && hookLog.steps < 20) {
        // Noted before the tick, so the list starts with the initial 3; the dot then counts 0 to 3
        // and round again.
        dotsDrawn.push_back(g_LoadingDot);
        tickAfter(4);
        // Page time stands still while loading, so the wait for a touch is measured from its end.
        EXPECT_EQ(g_nAlphaTime, 0);
    }
    EXPECT_EQ(hookLog.steps, 7);
    EXPECT_EQ((std::vector<int>{3, 0, 1, 2, 3, 0, 1}), dotsDrawn);
    EXPECT_EQ(Config_GetSoundBGM(), 50);
    EXPECT_EQ(hookLog.armed.back(), 12);

    tickAfter(50);
    EXPECT_EQ(g_nAlphaTime, 50);
    g_nAlphaTime = 1300;
    KeyPressedLoading(240, 160, 1);
    const size_t armings = hookLog.armed.size();
    tickAfter(12);
    // The confirming tick ends start-up instead of arming the timer again.
    EXPECT_EQ(hookLog.removed, 1);
    EXPECT_EQ(hookLog.ended, 1);
    EXPECT_EQ(hookLog.armed.size(), armings);
    EXPECT_EQ(hookLog.steps, 7);
}

TEST_F(Loading, SuspendedGameKeepsItsPageTime) {
    WV_bSuspended = true;
    tickAfter(300);
    WV_bSuspended = false;
    EXPECT_EQ(hookLog.armed.back(), 500);
    EXPECT_EQ(g_nAlphaTime, 0);
    // The 300 ms spent suspended are not made up: this tick adds its own 20 and not the 50 ms
    // maximum.
    tickAfter(20);
    EXPECT_EQ(g_nAlphaTime, 20);
}

}  // namespace
