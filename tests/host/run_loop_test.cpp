#include "host/run_loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace host {
namespace {

class RunLoopTest : public ::testing::Test {
protected:
    RunLoop loop{std::make_unique<VirtualClock>()};
    int64_t start = loop.nowMs();
};

TEST_F(RunLoopTest, TimerRepeatsUntilMovedAndNeverCatchesUp) {
    std::vector<int64_t> firings;
    const auto timer = loop.addTimer([&] { firings.push_back(loop.nowMs() - start); });
    loop.armTimer(timer, start + 1000);
    loop.runUntil(start + 1003);
    // The first firing comes on time, then one every millisecond.
    ASSERT_GE(firings.size(), 3u);
    EXPECT_EQ(firings[0], 1000);
    EXPECT_EQ(firings[1], 1001);

    // A callback that moves its own timer is called once a period.
    firings.clear();
    RunLoop::TimerId self = loop.addTimer([&] {
        firings.push_back(loop.nowMs() - start);
        loop.armTimer(self, loop.nowMs() + 20);
    });
    loop.removeTimer(timer);
    loop.armTimer(self, loop.nowMs());
    const int64_t from = loop.nowMs() - start;
    loop.runUntil(start + from + 100);
    ASSERT_EQ(firings.size(), 5u);
    for (size_t i = 1; i < firings.size(); ++i) EXPECT_EQ(firings[i] - firings[i - 1], 20);
}

TEST_F(RunLoopTest, CallbacksMayRemoveTheirOwnTimerAndPostedWorkRunsLater) {
    int fired = 0;
    RunLoop::TimerId once = loop.addTimer([&] {
        ++fired;
        loop.removeTimer(once);
    });
    loop.armTimer(once, start + 5);
    bool ran = false;
    loop.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    loop.runUntil(start + 50);
    EXPECT_TRUE(ran);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(loop.isArmed(once));
}

TEST_F(RunLoopTest, ReportsReadableSockets) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    int reads = 0;
    const auto watch = loop.watchFd(pair[0], true, false, [&](bool readable, bool) {
        char byte;
        if (readable && read(pair[0], &byte, 1) == 1) ++reads;
    });
    loop.runOnce(false);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(write(pair[1], "x", 1), 1);
    loop.runOnce(false);
    EXPECT_EQ(reads, 1);
    loop.removeWatch(watch);
    close(pair[0]);
    close(pair[1]);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(RunLoopTurns, ATimerMadeByACallbackWaitsForTheNextTurnEvenInAFreedSlot) {
    RunLoop loop{std::make_unique<VirtualClock>()};
    const int64_t start = loop.nowMs();
    int lateFirings = 0;
    RunLoop::TimerId late = RunLoop::kNoId;
    RunLoop::TimerId doomed = RunLoop::kNoId;
    const RunLoop::TimerId first = loop.addTimer([&] {
        // Free a later slot and take it again with a timer that is already due.
        loop.removeTimer(doomed);
        late = loop.addTimer([&] { ++lateFirings; });
        loop.armTimer(late, start);
    });
    doomed = loop.addTimer([] {});
    loop.armTimer(first, start);
    loop.runOnce(false);
    EXPECT_EQ(late, doomed) << "the new timer should reuse the freed slot";
    EXPECT_EQ(lateFirings, 0);
    loop.removeTimer(first);
    loop.runOnce(false);
    EXPECT_EQ(lateFirings, 1);
}

TEST(RunLoopRest, OnlyTheWaitForTheNextTimerCountsAsRest) {
    RunLoop loop;  // the real clock: rest is real time
    int fired = 0;
    // The timer ends the loop, so that the turn that fires it does not go on to wait again.
    const RunLoop::TimerId timer = loop.addTimer(
        [&] {
            ++fired;
            loop.quit();
        },
        30);
    loop.armTimer(timer, loop.nowMs() + 30);
    // A turn that may not wait rests not at all, however long its timer has to go.
    loop.runOnce(false);
    EXPECT_EQ(loop.restedUs(), 0);
    // Turns that may wait sleep until the timer is due, and that time is their rest; the timer's
    // own work is not.
    while (fired == 0 && !loop.quitting()) loop.runOnce();
    EXPECT_GE(loop.restedUs(), 25'000);
    EXPECT_LE(loop.restedUs(), 30'000 + 20'000) << "the rest should end once the timer is due";
}

}  // namespace
}  // namespace host
