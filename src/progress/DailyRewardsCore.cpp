/*
 * Registers the first object to wake as the single instance and destroys a later one, keeps `now`
 * moving once isInitialized is set, and formats time spans for the countdown.
 */
#include "progress/DailyRewardsCore.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <cmath>

namespace rf {

void DailyRewardsCore::Awake() {
    if (_instance && _instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    _instance = this;
    if (isSingleton) DontDestroyOnLoad(&gameObject());
}

bool DailyRewardsCore::IsRegistered() const { return _instance.Get() == this; }

void DailyRewardsCore::TickTime() {
    if (!isInitialized) return;
    now.instant += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(Time::unscaledDeltaTime()));
}

std::string DailyRewardsCore::GetFormattedTime(Span span) {
    // Like a time span's components: each carries the sign of the whole span.
    const double total = span.count();
    const long long whole = static_cast<long long>(std::trunc(total));
    // Whole days drop out, so 90000 seconds, or 25 hours, print as 01:00:00. Fractions are cut
    // off, not rounded: 59.9 seconds print as 00:00:59.
    const long long hours = (whole / 3600) % 24;
    const long long minutes = (whole / 60) % 60;
    const long long seconds = whole % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

}  // namespace rf
