/*
 * Thins out the log lines of failing writes by tracking one streak of failures. Failed opens the
 * streak and counts into it, and Succeeded reports and closes it, so the store must call one of
 * them after its writes.
 */
#include "platform/store/WriteFailureLog.h"

#include "platform/log/Log.h"

#include <utility>

namespace rf {

WriteFailureLog::WriteFailureLog(std::string storeName, Clock clock)
    : storeName_(std::move(storeName)), clock_(std::move(clock)) {}

void WriteFailureLog::Failed(std::string_view action, std::string_view key,
                             std::string_view error) {
    const auto now = clock_();
    ++failedInAll_;
    if (!failing_) {
        failing_ = true;
        sinceLastLine_ = 0;
        lastLine_ = now;
        Log::Error("Save store '{}' could not {} key '{}': {}", storeName_, action, key, error);
        return;
    }
    ++sinceLastLine_;
    // The first failure is not in this count: failures at 0, 10 and 70 seconds log at 0 and at 70
    // ("2 more"), and a success then reports 3.
    if (now - lastLine_ < kInterval) return;
    Log::Error("Save store '{}' still cannot write: {} more writes failed since the last line "
               "(the last: {} key '{}': {})",
               storeName_, sinceLastLine_, action, key, error);
    sinceLastLine_ = 0;
    lastLine_ = now;
}

void WriteFailureLog::Succeeded() {
    if (!failing_) return;
    Log::Warning("Save store '{}' writes again, after {} failed writes", storeName_, failedInAll_);
    failing_ = false;
    failedInAll_ = 0;
    sinceLastLine_ = 0;
}

}  // namespace rf
