#include "host/run_loop.h"

#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <utility>

namespace host {

int64_t SystemClock::nowMs() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    return int64_t{now.tv_sec} * 1000 + now.tv_usec / 1000;
}

void SystemClock::sleep(int64_t ms) {
    if (ms <= 0) return;
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
    }
}

struct RunLoop::Timer {
    std::function<void()> fire;
    int64_t repeatMs;
    uint64_t createdInTurn;
    bool armed = false;
    int64_t fireAtMs = 0;
};

struct RunLoop::Watch {
    int fd;
    bool read, write;
    std::function<void(bool, bool)> ready;
};

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}
RunLoop::~RunLoop() = default;

RunLoop::TimerId RunLoop::addTimer(std::function<void()> fire, int64_t repeatMs) {
    auto timer = std::make_unique<Timer>(Timer{std::move(fire), std::max<int64_t>(repeatMs, 1), turn_});
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (!timers_[i]) {
            timers_[i] = std::move(timer);
            return static_cast<TimerId>(i);
        }
    }
    timers_.push_back(std::move(timer));
    return static_cast<TimerId>(timers_.size() - 1);
}

void RunLoop::armTimer(TimerId timer, int64_t fireAtMs) {
    if (timer < 0 || timer >= static_cast<int>(timers_.size()) || !timers_[timer]) return;
    timers_[timer]->armed = true;
    timers_[timer]->fireAtMs = fireAtMs;
}

void RunLoop::disarmTimer(TimerId timer) {
    if (timer >= 0 && timer < static_cast<int>(timers_.size()) && timers_[timer])
        timers_[timer]->armed = false;
}

void RunLoop::removeTimer(TimerId timer) {
    if (timer >= 0 && timer < static_cast<int>(timers_.size())) timers_[timer].reset();
}

bool RunLoop::isArmed(TimerId timer) const {
    return timer >= 0 && timer < static_cast<int>(timers_.size()) && timers_[timer] && timers_[timer]->armed;
}

RunLoop::WatchId RunLoop::watchFd(int fd, bool read, bool write, std::function<void(bool, bool)> ready) {
    auto watch = std::make_unique<Watch>(Watch{fd, read, write, std::move(ready)});
    for (size_t i = 0; i < watches_.size(); ++i) {
        if (!watches_[i]) {
            watches_[i] = std::move(watch);
            return static_cast<WatchId>(i);
        }
    }
    watches_.push_back(std::move(watch));
    return static_cast<WatchId>(watches_.size() - 1);
}

void RunLoop::changeWatch(WatchId watch, bool read, bool write) {
    if (watch < 0 || watch >= static_cast<int>(watches_.size()) || !watches_[watch]) return;
    watches_[watch]->read = read;
    watches_[watch]->write = write;
}

void RunLoop::removeWatch(WatchId watch) {
    if (watch >= 0 && watch < static_cast<int>(watches_.size())) watches_[watch].reset();
}

void RunLoop::post(std::function<void()> work) {
    posted_.push_back(std::move(work));
}

void RunLoop::setPump(std::function<void()> pump, int64_t maxSleepMs) {
    pump_ = std::move(pump);
    maxSleepMs_ = std::max<int64_t>(maxSleepMs, 1);
}

int64_t RunLoop::nextDueMs() const {
    int64_t due = INT64_MAX;
    for (const auto& timer : timers_) {
        if (timer && timer->armed) due = std::min(due, timer->fireAtMs);
    }
    return due;
}

void RunLoop::fireDueTimers() {
    const int64_t now = clock_->nowMs();
    // A timer added by a callback waits for the next turn, even in the slot of one removed this
    // turn; one removed by a callback does not fire.
    const uint64_t turn = turn_++;
    for (size_t i = 0; i < timers_.size() && !quitting_; ++i) {
        Timer* timer = timers_[i].get();
        if (!timer || timer->createdInTurn > turn || !timer->armed || timer->fireAtMs > now) continue;
        // The repeat is measured from now, so a late timer fires once and does not catch up.
        timer->fireAtMs = now + timer->repeatMs;
        auto fire = timer->fire;  // the callback may remove its own timer
        fire();
    }
}

void RunLoop::pollFds(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    for (size_t i = 0; i < watches_.size(); ++i) {
        const Watch* watch = watches_[i].get();
        if (!watch || !(watch->read || watch->write)) continue;
        const short events = static_cast<short>((watch->read ? POLLIN : 0) | (watch->write ? POLLOUT : 0));
        fds.push_back(pollfd{watch->fd, events, 0});
        ids.push_back(static_cast<WatchId>(i));
    }
    const auto restStart = std::chrono::steady_clock::now();
    const auto rested = [&] {
        if (timeoutMs <= 0) return;
        restedUs_ += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                           restStart)
                         .count();
    };
    if (fds.empty()) {
        if (timeoutMs > 0) clock_->sleep(timeoutMs);
        rested();
        return;
    }
    // With a virtual clock the sockets are still real: look at them without waiting, then let the
    // virtual time pass.
    const int realTimeout = clock_->isVirtual() ? 0 : timeoutMs;
    int ready = poll(fds.data(), fds.size(), realTimeout);
    if (clock_->isVirtual() && ready <= 0 && timeoutMs > 0) clock_->sleep(timeoutMs);
    rested();
    if (ready <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        Watch* watch = ids[i] < static_cast<int>(watches_.size()) ? watches_[ids[i]].get() : nullptr;
        if (!watch || watch->fd != fds[i].fd) continue;
        // Errors and hang-ups are reported as readiness; the reader then sees what happened.
        const bool failed = fds[i].revents & (POLLERR | POLLHUP | POLLNVAL);
        const bool readable = watch->read && ((fds[i].revents & POLLIN) || failed);
        const bool writable = watch->write && ((fds[i].revents & POLLOUT) || failed);
        if (!readable && !writable) continue;
        auto callback = watch->ready;
        callback(readable, writable);
    }
}

void RunLoop::runOnce(bool mayWait) {
    std::vector<std::function<void()>> work;
    work.swap(posted_);
    for (auto& job : work) {
        if (quitting_) return;
        job();
    }
    if (pump_ && !quitting_) pump_();
    if (quitting_) return;
    fireDueTimers();
    if (quitting_) return;

    const int64_t wait = mayWait ? sleepMs() : 0;
    pollFds(static_cast<int>(std::min<int64_t>(wait, INT_MAX)));
}

int64_t RunLoop::sleepMs() const {
    if (!posted_.empty()) return 0;
    const int64_t due = nextDueMs();
    int64_t wait = due == INT64_MAX ? maxSleepMs_ : std::max<int64_t>(due - clock_->nowMs(), 0);
    if (pump_ || due == INT64_MAX) wait = std::min(wait, maxSleepMs_);
    return wait;
}

void RunLoop::run() {
    while (!quitting_) runOnce();
}

void RunLoop::runUntil(int64_t untilMs) {
    while (!quitting_ && clock_->nowMs() < untilMs) runOnce();
}

}  // namespace host
