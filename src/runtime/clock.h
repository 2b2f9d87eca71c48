#pragma once

// The frame timer, millisecond tick counters, and today's date and time.

#include <cstdint>

#include "platform/kernel.h"
#include "runtime/pool.h"

/// The frame timer. Start-up defines it; SetTimer arms it.
extern KnlTimer WV_tm;
/// Set by ResetTimer and read by nothing.
extern int WV_timerInitVal;

inline constexpr int kTickCount = 10;
/// Start of each tick counter, in milliseconds of the kernel clock. Counter 0 is the game's clock.
extern Pool<int64_t, kTickCount> WV_nTicks;

/// Unsets the frame timer and clears the tick counters.
void ResetClock();

/// Arms the frame timer to fire after ms milliseconds, with parameter 0.
void SetTimer(int ms);
/// Sets WV_timerInitVal to -1; no timer changes.
void ResetTimer();

/// Starts counter i now.
void ResetTick(int i);
/// Milliseconds since counter i started, correct across a wrap of the clock's low 32 bits for
/// intervals below 2^31 ms.
int GetTick(int i);

/// A day of the local calendar.
struct WvDate {
    int32_t year = 0;
    int32_t month = 0;  // 1-12
    int32_t day = 0;
};
/// A time of day.
struct WvTime {
    int32_t hour = 0;  // 0-23
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};

/// Today, local.
void GetDate(WvDate& date);
/// The time of day in UTC (not local: the save header keeps it so).
void GetTime(WvTime& time);
