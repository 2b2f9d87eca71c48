#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/clock.h"

namespace host {

/// The one loop that everything on the main thread runs from: timers, socket readiness, window
/// events and work posted for later. Callbacks may add, move or remove any timer or watch,
/// including their own.
class RunLoop {
public:
    using TimerId = int;
    using WatchId = int;
    static constexpr int kNoId = -1;

    /// The loop of the process. Tests and scripted play give it a virtual clock before anything runs.
    static RunLoop& main();

    explicit RunLoop(std::unique_ptr<Clock> clock = std::make_unique<SystemClock>());
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() { return *clock_; }
    int64_t nowMs() const { return clock_->nowMs(); }
    /// Replaces the clock; only before any timer is armed.
    void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

    /// A timer fires at its fire time and then again every `repeatMs` until it is moved or disarmed.
    /// It never fires in a burst to catch up: one firing a turn at most.
    TimerId addTimer(std::function<void()> fire, int64_t repeatMs = 1);
    void armTimer(TimerId timer, int64_t fireAtMs);
    void disarmTimer(TimerId timer);
    void removeTimer(TimerId timer);
    bool isArmed(TimerId timer) const;

    /// Calls `ready` from the loop while `fd` can be read (or written, when `write` is set).
    WatchId watchFd(int fd, bool read, bool write, std::function<void(bool readable, bool writable)> ready);
    void changeWatch(WatchId watch, bool read, bool write);
    void removeWatch(WatchId watch);

    /// Runs `work` once, on a later turn of the loop, never from inside the caller.
    void post(std::function<void()> work);

    /// Called once every turn, before the loop sleeps: the window pumps its events here. While a
    /// pump is installed the loop never sleeps longer than `maxSleepMs`, so that input is seen.
    void setPump(std::function<void()> pump, int64_t maxSleepMs = 4);

    /// One turn: posted work, the pump, due timers and ready sockets, then a sleep until the next
    /// thing is due (no sleep when `mayWait` is false).
    void runOnce(bool mayWait = true);
    /// How long a turn that may wait would sleep if it ended now: until the next timer is due,
    /// and no longer than `maxSleepMs` while a pump is installed or no timer is armed.
    int64_t sleepMs() const;
    /// Real time that turns have spent waiting for something to become due, since the loop began.
    int64_t restedUs() const { return restedUs_; }
    /// Turns until `quit` is called.
    void run();
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }
    /// Turns until the clock has passed `untilMs` or `quit` is called.
    void runUntil(int64_t untilMs);

private:
    struct Timer;
    struct Watch;

    int64_t nextDueMs() const;
    void fireDueTimers();
    void pollFds(int timeoutMs);

    std::unique_ptr<Clock> clock_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Watch>> watches_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> pump_;
    int64_t maxSleepMs_ = 4;
    uint64_t turn_ = 0;  // counts the turns that fired timers
    int64_t restedUs_ = 0;
    bool quitting_ = false;
};

}  // namespace host
