/*
 * Funnels events and errors into one queue: both loggers build an Entry and pass it to push, which
 * discards it while no key is set. Entries logged before start are therefore lost, and reset
 * returns to that state.
 */
#include "services/analytics_reporter.h"

#include <utility>

namespace services {

AnalyticsReporter& AnalyticsReporter::shared() {
    static AnalyticsReporter reporter;
    return reporter;
}

void AnalyticsReporter::start(std::string_view applicationKey) {
    key_ = std::string(applicationKey);
}

void AnalyticsReporter::logEvent(std::string_view name, std::string_view key, std::string_view value) {
    push({std::string(name), std::string(key), std::string(value), false});
}

void AnalyticsReporter::logError(std::string_view name, std::string_view message, std::string_view detail) {
    push({std::string(name), std::string(message), std::string(detail), true});
}

void AnalyticsReporter::push(Entry entry) {
    if (!isOn()) return;
    // Makes room first, so the size never exceeds the limit.
    if (queue_.size() == kQueueLimit) queue_.pop_front();
    queue_.push_back(std::move(entry));
}

void AnalyticsReporter::reset() {
    key_.clear();
    queue_.clear();
}

}  // namespace services
