#pragma once

#include <cstdint>

namespace host {

/// Where the run loop takes the time from. The real clock follows the system; the virtual clock of
/// scripted play starts at a fixed date and jumps straight to the next thing that is due.
class Clock {
public:
    virtual ~Clock() = default;

    /// Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t nowMs() const = 0;
    /// Lets `ms` pass, or less when `interrupted` is called from a signal or another thread.
    virtual void sleep(int64_t ms) = 0;
    /// True when sleeping costs no real time, so that nothing should wait for the outside world.
    virtual bool isVirtual() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    void sleep(int64_t ms) override;
    bool isVirtual() const override { return false; }
};

class VirtualClock final : public Clock {
public:
    /// 2026-01-05 09:00:00 UTC, a Monday: scripted runs see the same date whenever they run.
    static constexpr int64_t kStartMs = 1767603600000;

    explicit VirtualClock(int64_t startMs = kStartMs) : nowMs_(startMs) {}

    int64_t nowMs() const override { return nowMs_; }
    void sleep(int64_t ms) override {
        if (ms > 0) nowMs_ += ms;
    }
    bool isVirtual() const override { return true; }

private:
    int64_t nowMs_;
};

}  // namespace host
