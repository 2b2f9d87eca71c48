#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace services {

/// The usage-analytics reporter. It keeps nothing and sends nothing until it is started with a key;
/// with a key it queues each event for the transport, of which this build has none, so nothing
/// leaves the machine either way.
class AnalyticsReporter {
public:
    struct Entry {
        std::string name;
        std::string key;
        std::string value;
        bool isError = false;
    };
    /// The queue keeps only the newest entries.
    static constexpr size_t kQueueLimit = 256;

    static AnalyticsReporter& shared();

    /// An empty key leaves the reporter off.
    void start(std::string_view applicationKey);
    bool isOn() const { return !key_.empty(); }

    void logEvent(std::string_view name, std::string_view key, std::string_view value);
    void logError(std::string_view name, std::string_view message, std::string_view detail);

    const std::deque<Entry>& queued() const { return queue_; }
    void reset();

private:
    void push(Entry entry);

    std::string key_;
    std::deque<Entry> queue_;
};

}  // namespace services
