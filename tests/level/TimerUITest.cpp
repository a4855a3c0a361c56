/*
 * Starts levels with chosen time limits and checks the clock text, the time-left panel, the loss
 * at zero and which countdown stays registered. Starting the rig already runs the first frame, so
 * 0.02 s is gone before a test adds its own time, and the sums below depend on that.
 */
#include "level/TimerUI.h"

#include "level/LevelFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/time/Time.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace rf::test {
namespace {

// What the first frame of a level of that many seconds shows.
struct FirstFrameCase {
    float levelTime;
    const char* display;
    bool timeLeftPanel;
    const char* secondsLeft;  // on the time-left panel, when it is up
};

class CountdownFirstFrameTest : public ::testing::TestWithParam<FirstFrameCase> {
protected:
    LevelRig rig;
};

TEST_P(CountdownFirstFrameTest, ShowsTheTimeAsItWasWhenTheFrameBegan) {
    const FirstFrameCase c = GetParam();
    LevelOptions options;
    options.time = c.levelTime;
    rig.Start(options);
    EXPECT_EQ(rig.timer->timertxt->text, c.display);
    EXPECT_EQ(LevelRig::Shown(rig.timer->timerleftpanel), c.timeLeftPanel);
    // The panel's text is compared only when the panel is up; the empty strings in the table are
    // never checked.
    if (c.timeLeftPanel) {
        EXPECT_EQ(rig.timer->timelefttxt->text, c.secondsLeft);
    }
    // Still counting: no time-up yet.
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_EQ(rig.timer->addd, 0);
}

// At 20 s the clock still shows the time before the frame, "00 : 20", while the panel shows what
// is left after it, 19.98 cut to "19". From 29.7 both give 29. Minutes are not capped or turned
// into hours, so 6000 s reads "100 : 00".
INSTANTIATE_TEST_SUITE_P(LevelTimes, CountdownFirstFrameTest,
                         ::testing::Values(FirstFrameCase{90.f, "01 : 30", false, ""},
                                           FirstFrameCase{65.f, "01 : 05", false, ""},
                                           FirstFrameCase{605.f, "10 : 05", false, ""},
                                           FirstFrameCase{6000.f, "100 : 00", false, ""},
                                           FirstFrameCase{0.5f, "00 : 00", true, "0"},
                                           FirstFrameCase{20.f, "00 : 20", true, "19"},
                                           FirstFrameCase{29.7f, "00 : 29", true, "29"}),
                         [](const ::testing::TestParamInfo<FirstFrameCase>& info) {
                             return CaseName("Seconds", info.param.levelTime,
                                             info.param.timeLeftPanel ? "TimeLeftPanel" : "");
                         });

TEST(CountdownFormatTest, PadsMinutesAndSeconds) {
    EXPECT_EQ(TimerUI::FormatTime(0), "00 : 00");
    EXPECT_EQ(TimerUI::FormatTime(9), "00 : 09");
    EXPECT_EQ(TimerUI::FormatTime(600), "10 : 00");
    EXPECT_EQ(TimerUI::WholeSeconds(29.7f), 29);
    // Converting NaN or a float beyond the int range straight to int is undefined in C++, so these
    // inputs need fixed results: 0 and INT_MAX.
    EXPECT_EQ(TimerUI::WholeSeconds(NAN), 0);
    EXPECT_EQ(TimerUI::WholeSeconds(1e20f), INT_MAX);
}

class CountdownTest : public ::testing::Test {
protected:
    LevelRig rig;
};

TEST_F(CountdownTest, RaisesTheTimeLeftPanelBelowThirtySeconds) {
    LevelOptions options;
    options.time = 31.f;
    rig.Start(options);
    rig.Run(0.96f);  // 30.02 left
    EXPECT_FALSE(LevelRig::Shown(rig.timer->timerleftpanel));
    // Two more frames leave 29.98 s, just under the limit, and the fraction is cut off to give 29.
    rig.Run(0.04f);
    EXPECT_TRUE(LevelRig::Shown(rig.timer->timerleftpanel));
    EXPECT_EQ(rig.timer->timelefttxt->text, "29");
}

TEST_F(CountdownTest, HalfASecondLeftShowsZeroAndLosesOnlyAtZero) {
    LevelOptions options;
    options.time = 0.5f;
    rig.Start(options);
    // With the first frame this makes 0.46 s, so 0.04 s remains: the clock reads zero but the
    // level is not lost. The next three frames use up the rest.
    rig.Run(0.44f);
    EXPECT_EQ(rig.timer->timertxt->text, "00 : 00");
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    rig.Run(0.06f);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(CountdownTest, ASecondCountdownDoesNotTakeTheRegisteredPlace) {
    rig.Start();
    // Created after the rig's timer has registered, so the first one must keep the place.
    TimerUI& second = GameObject::Create("Timer2").AddComponent<TimerUI>();
    EXPECT_NE(TimerUI::instance.Get(), &second);
    EXPECT_EQ(TimerUI::instance.Get(), rig.timer);
}

}  // namespace
}  // namespace rf::test
