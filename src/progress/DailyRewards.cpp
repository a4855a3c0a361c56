/*
 * Decides which day of the ladder may be claimed, from the stored day and time of the last claim
 * and the current clock. Start reads the clock and the testing offset, runs CheckRewards and then
 * tells the listeners. ClaimPrize announces the due day, stores it and checks again. The results
 * sit in availableReward, lastReward and lastRewardTime, from which the window draws itself.
 */
#include "progress/DailyRewards.h"

#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"

#include <cmath>

namespace rf {
namespace {

constexpr double kHoursPerDay = 24.0;

double Seconds(const LocalDateTime& moment) {
    // In floating seconds: two moments centuries apart do not overflow a nanosecond count.
    return std::chrono::duration<double>(moment.instant.time_since_epoch()).count();
}

KeyValueStore& Store() { return Engine::Current().store(); }

}  // namespace

LocalDateTime DailyRewards::Earliest() {
    LocalDateTime earliest;
    earliest.instant = std::chrono::system_clock::time_point::min();
    return earliest;
}

LocalDateTime DailyRewards::Now() const {
    LocalDateTime moment = now;
    moment.instant += std::chrono::duration_cast<std::chrono::system_clock::duration>(debugTime);
    return moment;
}

void DailyRewards::Start() {
    if (!IsRegistered()) return;  // a copy on its way out
    // CheckRewards needs both the clock and the offset, as Now adds them; listeners run last so
    // that they find its results.
    now = DeviceClock::Now();
    isInitialized = true;
    debugTime = std::chrono::hours(Store().GetInt(keys::kDebugTime, 0));
    CheckRewards();
    onInitialize.Raise(isErrorConnect, errorMessage);
}

void DailyRewards::OnApplicationPause(bool paused) {
    if (!isInitialized || !IsRegistered()) return;
    if (!paused) now = DeviceClock::Now();
    CheckRewards();
}

void DailyRewards::CheckRewards() {
    KeyValueStore& store = Store();
    lastReward = store.GetInt(keys::kLastReward, 0);
    const int days = static_cast<int>(rewards.size());
    if (lastReward < 0 || lastReward > days) {
        LogOnce("\"LastReward\" " + std::to_string(lastReward) +
                " is no day of the ladder; the ladder starts afresh");
        lastReward = 0;
    }
    const std::string text = store.GetString(keys::kLastRewardTime, "");
    if (text.empty()) {
        availableReward = 1;
        return;
    }
    const std::optional<LocalDateTime> parsed = LocalDateTime::ParseIso(text);
    if (!parsed) {
        LogOnce("\"LastRewardTime\" \"" + text + "\" is not a date; counted as never claimed");
        lastRewardTime = Earliest();
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;
    const double hours = (Seconds(Now()) - Seconds(lastRewardTime)) / 3600.0;
    // Whole days since the last claim decide: after a claim of day 3, 23 hours give 0 and nothing
    // is due, 30 hours give 1 and day 4 is due, 48 hours give 2 and the ladder restarts at day 1.
    const double elapsedDays = std::floor(std::abs(hours) / kHoursPerDay);
    if (elapsedDays < 1.0) {
        availableReward = 0;
    } else if (elapsedDays < 2.0) {
        if (lastReward == days) {
            availableReward = 1;
            // Cleared in memory only, so the window no longer counts the finished ladder's days as
            // claimed; the stored day stays until the next claim.
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            Log::Info(" Player can claim prize {}", availableReward);
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        Log::Info(" Prize reset ");
    }
}

DailyRewards::Span DailyRewards::GetTimeDifference() const {
    return Span(kHoursPerDay * 3600.0 - (Seconds(Now()) - Seconds(lastRewardTime)));
}

DailyRewards::Reward DailyRewards::GetReward(int day) const {
    const Reward* reward = ElementAt(rewards, static_cast<long long>(day) - 1, "DailyRewards.rewards");
    return reward ? *reward : Reward{};
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        const int day = availableReward;
        onClaimPrize.Raise(day);
        Log::Info(" Reward [{}] Claimed!", day);
        KeyValueStore& store = Store();
        store.SetInt(keys::kLastReward, day);
        store.SetString(keys::kLastRewardTime, Now().ToIso());
        // The stored time includes the offset, so the offset is stored with it. With 48 testing
        // hours lost, a restart an hour later would measure 47 hours by absolute value and offer
        // the next day.
        store.SetInt(keys::kDebugTime,
                     static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()));
    } else {
        Log::Error("Error! The player is trying to claim the same reward twice.");
    }
    // Reads back the record just written: no day has passed since, so availableReward drops to 0
    // and a second call lands in the error branch.
    CheckRewards();
}

void DailyRewards::Reset() {
    KeyValueStore& store = Store();
    store.DeleteKey(keys::kLastReward);
    store.DeleteKey(keys::kLastRewardTime);
    store.DeleteKey(keys::kDebugTime);
    debugTime = Span(0.0);
    lastRewardTime = Earliest();
}

}  // namespace rf
