/*
 * Drives the tick counters, the time and date calls and the frame timer from a virtual clock, so
 * that elapsed time is exact. A test installs its own clock in the main run loop, then moves it by
 * sleeping or by running the loop up to a chosen moment.
 */
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

int firings = 0;
intptr_t lastParameter = -1;
void frame(KnlTimer*, intptr_t parameter) {
    ++firings;
    lastParameter = parameter;
    // Arming the timer again from its own callback is what keeps the frames coming, since one
    // arming fires once.
    SetTimer(50);
}

// The run loop owns the clock, so the returned reference lasts until a later call installs another
// one.
host::VirtualClock& useVirtualClock(int64_t startMs = host::VirtualClock::kStartMs) {
    auto clock = std::make_unique<host::VirtualClock>(startMs);
    host::VirtualClock& ref = *clock;
    host::RunLoop::main().setClock(std::move(clock));
    return ref;
}

TEST(Ticks, CountFromTheirResetAcrossTheLowWordsWrap) {
    // 256 ms before the low 32 bits of the clock wrap.
    host::VirtualClock& clock = useVirtualClock((int64_t{0x18B} << 32) + 0xFFFFFF00);
    ResetTick(0);
    ResetTick(9);
    EXPECT_EQ(GetTick(0), 0);
    clock.sleep(0x300);
    // The low word has wrapped round to 0x200 by now, yet the difference from the reset is still
    // 0x300.
    EXPECT_EQ(GetTick(0), 0x300);
    ResetTick(9);
    clock.sleep(5);
    EXPECT_EQ(GetTick(9), 5);
    EXPECT_EQ(GetTick(10), 0);  // no such counter
    ResetTick(-1);
}

TEST(TimeOfDay, IsUtcWhileTheDateIsLocal) {
    // POSIX counts this offset westwards, so -14 means fourteen hours ahead of UTC.
    setenv("TZ", "EAST-14", 1);
    tzset();
    host::VirtualClock& clock = useVirtualClock();  // Monday 2026-01-05 09:00 UTC
    clock.sleep(12 * 3600000 + 34 * 60000 + 56 * 1000 + 789);
    WvTime time;
    GetTime(time);
    EXPECT_EQ(time.hour, 21);
    EXPECT_EQ(time.minute, 34);
    EXPECT_EQ(time.second, 56);
    EXPECT_EQ(time.millisecond, 789);
    WvDate date;
    GetDate(date);  // 11:34 on the next day, fourteen hours east
    EXPECT_EQ(date.year, 2026);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 6);
}

TEST(FrameTimer, SetTimerArmsItWithParameterZero) {
    host::VirtualClock& clock = useVirtualClock();
    const int64_t start = clock.nowMs();
    MC_knlDefTimer(&WV_tm, frame);
    SetTimer(20);
    host::RunLoop::main().runUntil(start + 171);
    EXPECT_EQ(firings, 4);  // 20, 70, 120, 170
    EXPECT_EQ(lastParameter, 0);
    ResetTimer();
    EXPECT_EQ(WV_timerInitVal, -1);
    EXPECT_TRUE(WV_tm.armed());  // ResetTimer touches no timer
    ResetClock();
    EXPECT_FALSE(WV_tm.armed());
}

}  // namespace
