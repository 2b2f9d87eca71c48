/*
 * Holds one kernel timer and a pool of start times, and splits the current time into date and time
 * of day. ResetTick stores a start that GetTick later subtracts from the current time.
 */
#include "runtime/clock.h"

KnlTimer WV_tm;
int WV_timerInitVal = 0;
Pool<int64_t, kTickCount> WV_nTicks{};

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kSecondMs = 1000;

}  // namespace

void ResetClock() {
    // Unset while WV_tm still holds the timer's state, which the next line wipes.
    MC_knlUnsetTimer(&WV_tm);
    WV_tm = {};
    WV_timerInitVal = 0;
    WV_nTicks.fill(0);
}

void SetTimer(int ms) {
    MC_knlSetTimer(&WV_tm, ms, 0);
}

void ResetTimer() {
    WV_timerInitVal = -1;
}

void ResetTick(int i) {
    if (WV_nTicks.contains(i)) WV_nTicks[i] = MC_knlCurrentTime();
}

int GetTick(int i) {
    if (!WV_nTicks.contains(i)) return 0;
    // The low words alone, so that the difference survives their wrap.
    const uint32_t now = static_cast<uint32_t>(static_cast<uint64_t>(MC_knlCurrentTime()));
    const uint32_t start = static_cast<uint32_t>(static_cast<uint64_t>(WV_nTicks[i]));
    // A start of 0xFFFFFFF0 and a now of 0x10 give 32; past 2^31 - 1 ms, about 24.8 days, the
    // result turns negative.
    return static_cast<int>(now - start);
}

void GetDate(WvDate& date) {
    KnlDate today;
    GetDateToday(today);
    date = {today.year, today.month, today.day};
}

void GetTime(WvTime& time) {
    int64_t t = MC_knlCurrentTime() % kDayMs;
    // The remainder takes the sign of the time: -1 becomes 86399999, which is 23:59:59.999.
    if (t < 0) t += kDayMs;
    time = {
        .hour = static_cast<int32_t>((t / kHourMs) % 24),
        .minute = static_cast<int32_t>((t % kHourMs) / kMinuteMs),
        .second = static_cast<int32_t>((t % kMinuteMs) / kSecondMs),
        .millisecond = static_cast<int32_t>(t % kSecondMs),
    };
}
