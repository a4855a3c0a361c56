/*
 * Runs the two simulated ad networks, nexad and polyad, on a manually stepped clock and checks
 * which callbacks arrive, in what order and when. A test configures the networks, subscribes or
 * passes a listener, asks for a load, and steps the world until the answer falls due; showing
 * comes after the load has answered. Callbacks are written down as text lines, so one comparison
 * covers both their content and their order. The tests that vary a seed or a closing time build a
 * world of their own for each run, so that no state carries over.
 */
#include "platform/ads/AdNetworks.h"
#include "platform/ads/NexadSdk.h"
#include "platform/ads/PolyadSdk.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

// The simulated networks queue their answers by the time they fall due; the frame
// hands the due ones over, so on a manual clock a run plays the same every time.
class SimulatedNetworkTest : public ::testing::Test {
protected:
    TestWorld world;
    // Passed as the subscriber to Subscribe. It lives as long as the fixture, like the list the
    // handlers write to.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    // One list for all ads of a test, so the order between different ads is checked too.
    std::vector<std::string> heard;

    // The first settings drive nexad and the second polyad. Leaving the second out gives that
    // network its defaults.
    void Configure(SimulatedNetworkSettings first, SimulatedNetworkSettings second = {}) {
        world.Load("Empty", [] {});
        AdNetworks::Current().ConfigureSimulated(first, second);
    }
    double Now() { return world.engine().time().realtime; }
    // Steps a quarter second at a time to an absolute time on the world's clock, not for a
    // duration; a time already reached runs no frame. The small tolerance keeps a clock a rounding
    // error below the target from taking one step too many.
    void RunTo(double t) {
        while (Now() + 1e-9 < t) world.Step(0.25f);
    }
    // Subscribes before the caller can ask for a load, so no answer is missed. The unit name is
    // copied into the handlers, which run long after this call has returned.
    std::shared_ptr<nexad::InterstitialAd> Interstitial(const std::string& unit) {
        auto ad = nexad::InterstitialAd::Create(unit);
        ad->OnAdLoaded.Subscribe(owner, [this, unit] { heard.push_back(unit + " loaded@" + At()); });
        ad->OnAdFailedToLoad.Subscribe(owner, [this, unit](const nexad::AdFailure&) {
            heard.push_back(unit + " failed@" + At());
        });
        ad->OnAdOpening.Subscribe(owner, [this, unit] { heard.push_back(unit + " opening"); });
        ad->OnAdClosed.Subscribe(owner, [this, unit] { heard.push_back(unit + " closed@" + At()); });
        return ad;
    }
    // Time in whole quarter seconds, matching the step of RunTo: 1.5 s gives 1.5 * 4 = 6, written
    // "6/4".
    std::string At() { return std::to_string(static_cast<int>(Now() * 4)) + "/4"; }
};

TEST_F(SimulatedNetworkTest, LoadsAnswerAfterTheirLatencyAndFailingUnitsNeverFill) {
    SimulatedNetworkSettings s;
    s.latencySeconds = 1.5;
    s.failingIds = {"bad"};
    Configure(s);
    auto good = Interstitial("good");
    auto bad = Interstitial("bad");
    good->LoadAd({});
    bad->LoadAd({});
    // One step before the 1.5 s latency is over, so neither answer may be there yet.
    RunTo(1.25);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(good->IsLoaded());
    RunTo(2);
    // Both answers fall due at 1.5 s and arrive in the order the loads were asked for. The time in
    // the text shows they came then and not at the 2 s where the run stopped.
    EXPECT_THAT(heard, ElementsAre("good loaded@6/4", "bad failed@6/4"));
    EXPECT_TRUE(good->IsLoaded());
    EXPECT_FALSE(bad->IsLoaded());
}

TEST_F(SimulatedNetworkTest, TheSameSeedFillsTheSameLoads) {
    // Returns one digit per ad, 1 for filled and 0 for not, in loading order. The ads are declared
    // after the world and so are destroyed before it.
    auto fills = [](std::uint64_t seed) {
        TestWorld local(seed);
        local.Load("Empty", [] {});
        SimulatedNetworkSettings s;
        s.fillRate = 0.5;
        s.latencySeconds = 0.5;
        AdNetworks::Current().ConfigureSimulated(s, {});
        std::vector<std::shared_ptr<nexad::InterstitialAd>> ads;
        for (int i = 0; i < 16; ++i) {
            ads.push_back(nexad::InterstitialAd::Create("unit" + std::to_string(i)));
            ads.back()->LoadAd({});
        }
        local.Run(1.f, 0.25f);
        std::string pattern;
        for (auto& ad : ads) pattern += ad->IsLoaded() ? '1' : '0';
        return pattern;
    };
    const std::string once = fills(7);
    EXPECT_EQ(once, fills(7));
    // With a fill rate of one half, both digits have to appear; a network that filled everything
    // or nothing would also give equal patterns.
    EXPECT_NE(once.find('1'), std::string::npos);
    EXPECT_NE(once.find('0'), std::string::npos);
}

TEST_F(SimulatedNetworkTest, AnObjectDroppedWhileItsLoadIsOutHearsNothing) {
    Configure({});
    auto ad = Interstitial("gone");
    ad->LoadAd({});
    // This was the last owner, so the ad is gone while its answer is still queued.
    ad.reset();
    RunTo(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SimulatedNetworkTest, AHeadlessShowIsAFullScreenPanelThatClosesAfterItsTime) {
    SimulatedNetworkSettings s;
    s.latencySeconds = 0.25;
    s.showSeconds = 3;
    Configure(s);
    auto ad = Interstitial("i");
    ad->LoadAd({});
    RunTo(0.5);
    ad->Show();
    EXPECT_NE(GameObject::Find("AdPanel"), nullptr);
    // Shown at 0.5 s for 3 s, the ad closes at 3.5 s, which is the 14/4 below. At 3.25 s the panel
    // must still be there, and at 4 s it must be gone.
    RunTo(3.25);
    EXPECT_NE(GameObject::Find("AdPanel"), nullptr);
    RunTo(4);
    EXPECT_EQ(GameObject::Find("AdPanel"), nullptr);
    EXPECT_THAT(heard, ElementsAre("i loaded@1/4", "i opening", "i closed@14/4"));
}

TEST_F(SimulatedNetworkTest, AWindowedRewardedVideoRewardsOnlyWhenClosedAfterItsCountdown) {
    // One closing time on each side of the 5 s countdown: 1 s earns nothing, 6 s earns the reward.
    for (const double closeAt : {1.0, 6.0}) {
        SCOPED_TRACE(closeAt);
        TestWorld local;
        local.Load("Empty", [] {});
        SimulatedNetworkSettings s;
        s.latencySeconds = 0.25;
        s.showSeconds = 5;
        AdNetworks::Current().ConfigureSimulated(s, {});
        // Makes the panel wait for its button, as in a window. Otherwise it would close by itself
        // after 5 s and the 6 s case would find no panel.
        AdNetworks::Current().SetSelfClosingShows(false);
        nexad::RewardedVideo& video = nexad::RewardedVideo::Instance();
        int rewards = 0;
        int closes = 0;
        video.OnAdRewarded.Subscribe(owner, [&](const nexad::Reward&) { ++rewards; });
        video.OnAdClosed.Subscribe(owner, [&] { ++closes; });
        video.LoadAd({}, "r");
        local.Run(0.5f, 0.25f);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        local.Run(static_cast<float>(closeAt), 0.25f);
        GameObject* panel = GameObject::Find("AdPanel");
        ASSERT_NE(panel, nullptr);  // it waits for its close button
        Button* close = nullptr;
        // Keeps the last button found in the panel; with none, the pointer stays null and the
        // check below stops the test.
        for (Button* b : panel->GetComponentsInChildren<Button>()) close = b;
        ASSERT_NE(close, nullptr);
        close->Click();
        // Gives the network frames to deliver the reward and closing callbacks after the click.
        local.Run(0.5f, 0.25f);
        EXPECT_EQ(rewards, closeAt > 5 ? 1 : 0);
        // Closing is reported once whether or not a reward was earned.
        EXPECT_EQ(closes, 1);
    }
}

// Turns each callback into one line of text. Errors are written by name and the completion state
// by its number; the free-text messages are left out, so the tests do not depend on their wording.
struct Heard : polyad::Listener {
    std::vector<std::string> lines;
    void OnInitializationComplete() override { lines.push_back("init"); }
    void OnInitializationFailed(polyad::InitializationError, const std::string&) override {
        lines.push_back("init failed");
    }
    void OnAdLoaded(const std::string& id) override { lines.push_back("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, polyad::LoadError e, const std::string&) override {
        lines.push_back("failed " + id + " " + polyad::Name(e));
    }
    void OnShowFailure(const std::string& id, polyad::ShowError e, const std::string&) override {
        lines.push_back("show failed " + id + " " + polyad::Name(e));
    }
    void OnShowStart(const std::string& id) override { lines.push_back("start " + id); }
    void OnShowClick(const std::string& id) override { lines.push_back("click " + id); }
    void OnShowComplete(const std::string& id, polyad::ShowCompletionState s) override {
        lines.push_back("complete " + id + " " + std::to_string(static_cast<int>(s)));
    }
};

TEST_F(SimulatedNetworkTest, TheSecondNetworkAnswersItsListenerAndShowsOneAdAtATime) {
    SimulatedNetworkSettings second;
    second.latencySeconds = 0.5;
    second.showSeconds = 2;
    Configure({}, second);
    auto listener = std::make_shared<Heard>();
    polyad::Initialize("game", true, listener);
    EXPECT_TRUE(polyad::IsInitialized());
    polyad::Load("Rewarded", listener);
    RunTo(1);
    polyad::Show("Rewarded", listener);
    // Asked while the first ad is still on screen. It must fail with its own callback and leave
    // the first to run to its end.
    polyad::Show("Rewarded", listener);
    // The show began at 1 s and lasts 2 s, so it is complete by 3 s.
    RunTo(4);
    EXPECT_THAT(listener->lines, ElementsAre("init", "loaded Rewarded", "start Rewarded",
                                             "show failed Rewarded ALREADY_SHOWING", "complete Rewarded 1"));
    listener.reset();  // a listener that has gone hears nothing, and nothing fails
    polyad::Load("Rewarded", std::weak_ptr<polyad::Listener>());
    // Runs past 4.5 s, when the answer to the load falls due with no listener left. The test
    // passes if delivering it does no harm.
    RunTo(5);
}

TEST_F(SimulatedNetworkTest, AnUnsupportedSecondNetworkInitialisesNothing) {
    SimulatedNetworkSettings second;
    second.supported = false;
    Configure({}, second);
    EXPECT_FALSE(polyad::IsSupported());
    polyad::Initialize("game", false, {});
    // On a supported network this is true right after Initialize, as the test above checks, so
    // false here comes from the missing support and not from a delay.
    EXPECT_FALSE(polyad::IsInitialized());
}

}  // namespace
}  // namespace rf::test
