/*
 * Runs the daily reward inside the loaded menu scene on a fixed device clock and checks which day
 * is due, what a claim pays and stores, and what the window shows. A test usually writes the last
 * claim into the store and then opens the scene; on a scene already open, CheckRewards or a return
 * from the background makes the reward read its state again. Presses go to the window's own
 * buttons, and results are read from the reward object, the window and the store.
 */
#include "platform/device/DeviceClock.h"
#include "platform/scene/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DailyRewardUI.h"
#include "progress/DailyRewards.h"
#include "progress/DailyRewardsInterface.h"
#include "progress/SaveKeys.h"
#include "menus/MenuFixture.h"

#include <chrono>

namespace rf::test {
namespace {

using std::chrono::hours;

// The daily reward as the menu scene carries it, on a device clock the test holds.
class DailyRewardsTest : public MenuFixture {
protected:
    // Keeps the starting moment even after a test advances the device clock, so ClaimedBefore
    // counts from here and not from the advanced time.
    LocalDateTime clockAt = *LocalDateTime::ParseIso("2026-12-20T10:00:00.0000000+01:00");

    // The clock is fixed before the test body runs, so a scene opened there already sees this
    // time.
    DailyRewardsTest() { DeviceClock::SetFixed(clockAt); }

    // Dereferences the registered instance, so a scene that carries the reward must be loaded
    // first.
    static DailyRewards& Rewards() { return *static_cast<DailyRewards*>(DailyRewardsCore::_instance.Get()); }
    static DailyRewardsInterface& Window() { return *Rewards().GetComponent<DailyRewardsInterface>(); }
    static std::string TimeDue() { return Window().textTimeDue->text; }
    // The window's own buttons (other panels of the menu have buttons of these names).
    static bool ShownInWindow(std::string_view name) { return Shown(name, Named("DailyRewardCanvas")); }
    static bool PressInWindow(std::string_view name) { return Press(name, Named("DailyRewardCanvas")); }

    // A claim of `day` that lies `hoursAgo` before the device clock (negative: after it).
    void ClaimedBefore(int day, double hoursAgo) {
        // For example, 30 hours ago gives 04:00 on 19 December, and -30 gives 16:00 on 21
        // December, which is a claim in the device clock's future.
        LocalDateTime claim = clockAt;
        claim.instant -= std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<3600>>(hoursAgo));
        store().SetInt(keys::kLastReward, day);
        store().SetString(keys::kLastRewardTime, claim.ToIso());
    }
};

// One saved claim and what the reward must make of it when the scene opens.
struct LadderCase {
    const char* name;
    int lastDay;  // 0: never claimed
    double hoursAgo;
    // 0: nothing to claim yet.
    int due;
    // The day the climb goes on from; 0 once the ladder has started over.
    int lastReward;
};

class DailyLadderTest : public DailyRewardsTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(DailyLadderTest, TheDayDueFollowsTheTimeSinceTheLastClaim) {
    const LadderCase& c = GetParam();
    // A case without a claim writes neither key, so the scene meets a save that has no trace of
    // the reward.
    if (c.lastDay > 0) ClaimedBefore(c.lastDay, c.hoursAgo);
    Open("MainMenu");
    EXPECT_EQ(Rewards().availableReward, c.due);
    EXPECT_EQ(Rewards().lastReward, c.lastReward);
}

// The size of the gap decides: day 3 claimed 10 hours ago leaves nothing due, 30 hours ago makes
// day 4 due, and 50 hours ago drops the climb and starts at day 1. A claim in the future counts
// the same way, so -30 behaves like 30 and -80 like a missed day.
const LadderCase kLadder[] = {
    {"FirstStart", 0, 0, 1, 0},
    {"SameDay", 3, 10, 0, 3},
    {"NextDayClimbs", 3, 30, 4, 3},
    {"AMissedDayRestarts", 3, 50, 1, 0},
    {"AfterTheLastDayComesDayOne", 7, 30, 1, 0},
    {"ClockSetBackIntoTheNextDayWindow", 3, -30, 4, 3},
    {"ClockSetBackByDays", 3, -80, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Ladder, DailyLadderTest, ::testing::ValuesIn(kLadder),
                         [](const auto& info) { return std::string(info.param.name); });

// Three kinds of damage go through the same check: a text that is no date, a date that is refused,
// and a day outside the ladder. The first is met while the scene opens, the other two by calling
// CheckRewards on the reward already loaded.
TEST_F(DailyRewardsTest, ADamagedSaveCountsAsNeverClaimedWithALogLine) {
    store().SetInt(keys::kLastReward, 4);
    store().SetString(keys::kLastRewardTime, "yesterday at noon");
    Open("MainMenu");
    EXPECT_EQ(Rewards().availableReward, 1);
    EXPECT_EQ(Rewards().lastReward, 0);
    EXPECT_TRUE(world.Logged("is not a date"));

    // Without clearing, the line logged by the first case would satisfy the same search below.
    world.ClearLogs();
    // Well formed as text, yet the first moment of year 1 is refused as a date too.
    store().SetString(keys::kLastRewardTime, "0001-01-01T00:00:00.0000000+00:00");
    Rewards().CheckRewards();
    EXPECT_TRUE(world.Logged("is not a date"));
    EXPECT_EQ(Rewards().availableReward, 1);

    world.ClearLogs();
    // Thirty hours ago would by itself make a next day due, so the day number alone is what gets
    // refused here.
    ClaimedBefore(42, 30);  // a day beyond the ladder
    Rewards().CheckRewards();
    EXPECT_TRUE(world.Logged("no day of the ladder"));
    EXPECT_EQ(Rewards().availableReward, 1);
}

// Follows one claim from the window coming up to its closing, including a second press on the same
// reward.
TEST_F(DailyRewardsTest, FirstClaimPaysDayOneAndTheCountdownStartsFromTheNextFrame) {
    Open("MainMenu");
    world.Run(0.6f);
    EXPECT_TRUE(Shown("DailyRewardCanvas"));
    EXPECT_TRUE(ShownInWindow("ClaimButton"));
    EXPECT_FALSE(ShownInWindow("CloseButton"));
    EXPECT_EQ(TimeDue(), "CLAIM YOUR REWARD NOW!");
    ASSERT_EQ(Window().dailyRewardsUI.size(), 7u);
    using State = DailyRewardUI::DailyRewardState;
    // The list is ordered by day from index 0, so entry 0 is day 1 and entry 6 is day 7.
    EXPECT_EQ(Window().dailyRewardsUI[0]->state, State::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(Window().dailyRewardsUI[6]->state, State::UNCLAIMED_UNAVAILABLE);
    EXPECT_EQ(Window().dailyRewardsUI[6]->textDay->text, "Day 7");
    EXPECT_EQ(Window().dailyRewardsUI[6]->textReward->text, "3000");

    ASSERT_TRUE(PressInWindow("ClaimButton"));
    EXPECT_EQ(Int(keys::kTotalGolds), 300);
    EXPECT_TRUE(ShownInWindow("RewardMessage"));
    EXPECT_EQ(Window().textReward->text, "You got 300 COINS!");
    EXPECT_EQ(Int(keys::kLastReward), 1);
    // Compares down to the whole second and leaves the fraction open, as the clock may have run on
    // for a moment since it was fixed.
    EXPECT_TRUE(store().GetString(keys::kLastRewardTime).starts_with("2026-12-20T10:00:00."));
    EXPECT_EQ(Named("CoinLabel")->GetComponent<Text>()->text, " 300");  // the title's label
    EXPECT_EQ(Trees().Coin.front()->text, " 300");
    // The time text is rewritten by the frame after the claim: 24 hours less one frame, cut to
    // whole seconds, reads 23:59:59.
    world.Step(kFrame);
    EXPECT_EQ(TimeDue(), "Come back in 23:59:59 for your next reward");

    ASSERT_TRUE(PressInWindow("CloseRewardButton"));
    EXPECT_FALSE(ShownInWindow("RewardMessage"));
    EXPECT_TRUE(Shown("DailyRewardCanvas"));  // keepOpen
    // The list keeps its look until the next refresh; a second claim is refused.
    EXPECT_TRUE(ShownInWindow("ClaimButton"));
    world.ClearLogs();
    ASSERT_TRUE(PressInWindow("ClaimButton"));
    EXPECT_TRUE(world.Logged("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(Int(keys::kTotalGolds), 300);
    EXPECT_EQ(Int(keys::kLastReward), 1);
    EXPECT_FALSE(ShownInWindow("RewardMessage"));

    ASSERT_TRUE(PressInWindow("CloseWindowButton"));
    EXPECT_FALSE(Shown("DailyRewardCanvas"));
}

// Going to the background and back, refreshing the window and running frames each look at the
// waiting reward again; none of them may pay it out. Only the claim at the end adds the 1000 coins
// of day 3.
TEST_F(DailyRewardsTest, AWaitingRewardPaysNothingUntilItIsClaimed) {
    ClaimedBefore(2, 30);
    Open("MainMenu");
    for (int trip = 0; trip < 3; ++trip) {
        Application::SetInBackground(true);
        Application::SetInBackground(false);
        Window().UpdateUI();
        world.Step(kFrame);
    }
    EXPECT_EQ(Int(keys::kTotalGolds), 0);
    EXPECT_EQ(Rewards().availableReward, 3);
    Window().OnClaimClick();
    EXPECT_EQ(Int(keys::kTotalGolds), 1000);
}

TEST_F(DailyRewardsTest, TheClockRunsOnRealTimeAndIsReadAgainAfterTheBackground) {
    ClaimedBefore(1, 1);
    Open("MainMenu");
    world.Step(kFrame);
    EXPECT_EQ(Rewards().availableReward, 0);
    // With the time scale at 0, a countdown on scaled time would stand still, so the two seconds
    // that pass below must come from real time.
    Time::SetTimeScale(0.f);
    world.Run(2.f);
    // A claim one hour old leaves 23 hours, and about two seconds later the text reads close to
    // 22:59:58. The prefix accepts 22:59:50 to 22:59:59, so the exact number of frames does not
    // matter.
    EXPECT_TRUE(TimeDue().starts_with("Come back in 22:59:5")) << TimeDue();

    // The claim is now about 25 hours old, which makes day 2 due once the return from the
    // background has the clock read again.
    DeviceClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(hours(24)));
    Application::SetInBackground(true);
    Application::SetInBackground(false);
    EXPECT_EQ(Rewards().availableReward, 2);
    world.Step(kFrame);
    EXPECT_TRUE(Window().buttonClaim->gameObject().activeSelf());
    EXPECT_EQ(TimeDue(), "CLAIM YOUR REWARD NOW!");
}

TEST_F(DailyRewardsTest, WithNothingDueAndKeepOpenOffTheWindowStaysClosed) {
    ClaimedBefore(1, 2);
    // Loaded directly, so that keepOpen can be switched off before world.Run steps the frames in
    // which the window would come up.
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
    Rewards().keepOpen = false;
    world.Run(1.f);
    EXPECT_FALSE(Shown("DailyRewardCanvas"));
    EXPECT_FALSE(Window().value);
}

// Opened on a day already claimed, the window shows the days climbed so far with
// their marker, the rest as still to come, the time left and a way out.
TEST_F(DailyRewardsTest, WithNothingDueTheWindowShowsTheClaimedDaysAndItsCloseButton) {
    ClaimedBefore(3, 2);
    Open("MainMenu");
    ASSERT_TRUE(world.RunUntil([] { return Shown("DailyRewardCanvas"); }, 100, kFrame));
    ASSERT_EQ(Window().dailyRewardsUI.size(), 7u);
    using State = DailyRewardUI::DailyRewardState;
    for (const Ref<DailyRewardUI>& entry : Window().dailyRewardsUI) {
        // Names the day in the message when one of the checks for this entry fails.
        SCOPED_TRACE(entry->day);
        // Days 1 to 3 count as claimed and 4 to 7 as still to come; day 4 is not available yet, as
        // only two hours have passed.
        const bool claimed = entry->day <= 3;
        EXPECT_EQ(entry->state, claimed ? State::CLAIMED : State::UNCLAIMED_UNAVAILABLE);
        EXPECT_EQ(entry->claimed->activeInHierarchy(), claimed);
        EXPECT_EQ(entry->imageRewardBackground->color, claimed ? entry->colorClaim : entry->colorUnclaimed);
    }
    EXPECT_TRUE(ShownInWindow("CloseButton"));
    EXPECT_FALSE(ShownInWindow("ClaimButton"));
    // Two hours after the claim about 22 hours are left, so the text may read 22:00:00 or
    // 21:59:59; the leading 2 fits both.
    EXPECT_TRUE(TimeDue().starts_with("Come back in 2")) << TimeDue();
    ASSERT_TRUE(PressInWindow("CloseButton"));
    EXPECT_FALSE(Shown("DailyRewardCanvas"));
}

TEST_F(DailyRewardsTest, TheTestingButtonsMoveTheClockAndReset) {
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
    // Set before the first frames run, so that the window comes up with its debug panel.
    Window().isDebug = true;
    world.Run(0.6f);
    ASSERT_TRUE(ShownInWindow("DebugPanel"));
    ASSERT_TRUE(PressInWindow("ClaimButton"));
    ASSERT_TRUE(PressInWindow("CloseRewardButton"));
    // Moves the reward's time on by 24 hours, kept under kDebugTime, so day 2 is due at once
    // without touching the device clock.
    ASSERT_TRUE(PressInWindow("AdvanceDay"));
    EXPECT_EQ(Rewards().availableReward, 2);
    ASSERT_TRUE(PressInWindow("ClaimButton"));
    ASSERT_TRUE(PressInWindow("CloseRewardButton"));
    // Day 1 pays 300 and day 2 pays 500.
    EXPECT_EQ(Int(keys::kTotalGolds), 800);
    EXPECT_EQ(Int(keys::kDebugTime), 24);
    // Removes the claim time and the debug offset together; after the next frame day 1 is due
    // again.
    ASSERT_TRUE(PressInWindow("ResetRewards"));
    EXPECT_FALSE(store().HasKey(keys::kLastRewardTime));
    EXPECT_FALSE(store().HasKey(keys::kDebugTime));
    world.Step(kFrame);
    EXPECT_EQ(Rewards().availableReward, 1);
}

TEST(DailyRewardsClock, FormatsTheHoursOfTheDayMinutesAndSeconds) {
    using Span = DailyRewardsCore::Span;
    EXPECT_EQ(DailyRewardsCore::GetFormattedTime(Span(5 * 3600 + 3 * 60 + 9)), "05:03:09");
    // Half a second short of a day is cut down, not rounded up to the next second.
    EXPECT_EQ(DailyRewardsCore::GetFormattedTime(Span(24 * 3600 - 0.5)), "23:59:59");
    // Whole days are dropped: 26 hours shows as 2.
    EXPECT_EQ(DailyRewardsCore::GetFormattedTime(Span(26 * 3600)), "02:00:00");
}

}  // namespace
}  // namespace rf::test
