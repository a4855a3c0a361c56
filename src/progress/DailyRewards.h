#pragma once

#include "progress/DailyRewardsCore.h"

#include <string>
#include <vector>

namespace rf {

// The daily log-in ladder: one claim per day; consecutive days climb the ladder,
// a missed day starts it again at day 1, and after the last day it starts again too.
// Keeps "LastRewardTime" (the clock time of the last claim, testing offset included,
// as ISO 8601 text with seven fraction digits and the local offset), "LastReward"
// (the day last claimed) and "DebugTime" (whole hours of the testing offset).
//
// Damaged saves: a "LastRewardTime" that is not such a date is treated as never
// claimed, and a "LastReward" outside the ladder as a ladder started afresh; both
// with a log line. The check finds the days between now and the last claim by their
// absolute value, as the game does, so a claim that lies in the future (the device
// clock was set back) counts like one in the past.
//
// The check itself pays nothing: only a claim credits coins (by the coin table of
// DailyRewardsInterface), so a reward left waiting never pays again and again.
class DailyRewards : public DailyRewardsCore {
public:
    // One day of the ladder: what it is called, the amount shown and its picture.
    struct Reward {
        std::string unit;
        int reward = 0;  // 0 shows the unit alone
        std::string sprite;
    };

    std::vector<Reward> rewards;
    LocalDateTime lastRewardTime = Earliest();
    int availableReward = 0;  // the day that may be claimed now; 0 when none
    int lastReward = 0;       // the day last claimed; 0 when the ladder starts afresh
    bool keepOpen = true;
    Notification<int> onClaimPrize;
    Span debugTime{0.0};

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ClaimPrize();
    void CheckRewards();
    // 24 hours less the time since the last claim; zero exactly 24 h after it.
    Span GetTimeDifference() const;
    // The reward of day `day` (1-based); an empty one for a day outside the ladder.
    Reward GetReward(int day) const;
    void Reset();

    // The earliest moment the clock can hold: what "never claimed" reads as after a reset.
    static LocalDateTime Earliest();

private:
    // The clock with the testing offset.
    LocalDateTime Now() const;
};

}  // namespace rf
