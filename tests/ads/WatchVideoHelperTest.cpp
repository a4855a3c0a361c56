/*
 * Tests the button that offers coins for a video, with the ad mediator and two scripted networks
 * behind it. The offer looks for a ready video at fixed seconds, so a network has to answer before
 * the next look for the button to open. A click then leaves the offer's success step in the
 * mediator, and a finished show runs that step, which pays into the stored coin total. The step is
 * a single slot shared by the offers, which decides who is paid.
 */
#include "ads/AdsFixture.h"
#include "ads/WatchVideoHelper.h"
#include "platform/ui/Button.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/SceneKit.h"

#include <gmock/gmock.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class WatchVideoTest : public AdsFixture {
protected:
    // Owned by the scene; set by LoadWithOffers, and second stays null unless two offers are asked
    // for.
    WatchVideoHelper* offer = nullptr;
    WatchVideoHelper* second = nullptr;

    void LoadWithOffers(int count = 1) {
        Load([&] {
            GameObject::Create("ProfileStore").AddComponent<playerPreferenceManagerScript>();
            GameObject& canvas = SceneKit::Canvas("MenuCanvas", 0);
            offer = &BuildWatchVideoButton(canvas.transform(), {0.5f, 0.5f}, {0, 0}, {200, 60});
            if (count > 1) second = &BuildWatchVideoButton(canvas.transform(), {0.5f, 0.5f}, {0, 100}, {200, 60});
        });
    }
    Button& ButtonOf(WatchVideoHelper& o) { return *o.watchVideoBtn; }

    // The second network's rewarded placement becomes ready now.
    void SecondNetworkReady() {
        // back() needs a load of Reward_A on record, so the tests run the clock to 3 s before
        // calling this.
        polyad->Deliver({polyad->CallsOf(AdOp::Load, AdFormat::Placement, "Reward_A").back().target,
                         AdAnswerKind::Loaded, "Reward_A", "", 0});
    }
};

TEST_F(WatchVideoTest, TheCheckLooksAtOneFourSevenElevenAndTwentySecondsAndEndsAtTwentySix) {
    // When a video becomes ready just after a look, the button opens at the next one.
    struct Case {
        double readyAt;
        double opensAt;  // 0: never
    };
    // A video ready at 12 s has just missed the look at 11 and waits for the one at 20, while one
    // ready at 21 has missed the last.
    for (const Case c : {Case{2, 4}, Case{5, 7}, Case{8, 11}, Case{12, 20}, Case{21, 0}}) {
        SCOPED_TRACE(c.readyAt);
        TestWorld local;
        auto first = std::make_unique<ScriptedAdNetwork>();
        auto other = std::make_unique<ScriptedAdNetwork>();
        ScriptedAdNetwork& p = *other;
        AdNetworks::Current().Install(AdNetwork::Nexad, std::move(first));
        AdNetworks::Current().Install(AdNetwork::Polyad, std::move(other));
        WatchVideoHelper* o = nullptr;
        local.Load("Ads", [&] {
            BuildAdMediator(content);
            o = &BuildWatchVideoButton(SceneKit::Canvas("C", 0).transform(), {0.5f, 0.5f}, {0, 0}, {200, 60});
        });
        double opened = 0;
        auto now = [&] { return local.engine().time().realtime; };
        while (now() < 30) {
            // The tolerance allows for rounding in the clock, yet is far shorter than a frame, so
            // the answer is delivered in one frame at most.
            if (std::abs(now() - c.readyAt) < 1e-9 && !p.CallsOf(AdOp::Load, AdFormat::Placement, "Reward_A").empty())
                p.Deliver({p.CallsOf(AdOp::Load, AdFormat::Placement, "Reward_A").back().target,
                           AdAnswerKind::Loaded, "Reward_A", "", 0});
            local.Step(kFrame);
            if (opened == 0 && o->watchVideoBtn->interactable) opened = now();
        }
        EXPECT_DOUBLE_EQ(opened, c.opensAt);
        if (c.opensAt == 0) {
            EXPECT_EQ(o->counter, 6);
        }
        // The offer asks for videos at 1 s (twice) and 11 s; the mediator loads its own at 2 s.
        if (c.opensAt == 0) {
            std::vector<double> loads;
            for (const AdCall& call : p.CallsOf(AdOp::Load, AdFormat::Placement, "Reward_A")) loads.push_back(call.at);
            EXPECT_THAT(loads, ElementsAre(1, 1, 2, 11));
        }
    }
}

TEST_F(WatchVideoTest, AWatchedVideoGrantsFiveHundredCoinsOnceHoweverOftenTheRewardArrives) {
    LoadWithOffers();
    // A start other than 0 shows that the coins are added: 120 + 500 = 620.
    world.store().SetInt("totalGolds", 120);
    RunTo(26);  // start-up over: three rewarded subscriptions
    ASSERT_TRUE(nexad->Fill("r1"));
    world.Step(kFrame);
    EXPECT_FALSE(offer->watchVideoBtn->interactable);  // its check ended at 26 s
    offer->CheckForAdAvailable();
    RunTo(Now() + 1);  // a video is ready at the first look, 1 s after the check starts
    ASSERT_TRUE(offer->watchVideoBtn->interactable);

    ASSERT_TRUE(ButtonOf(*offer).Click());
    EXPECT_TRUE(offer->isStillDisplaying);
    RunTo(Now() + 1.5);
    EXPECT_FALSE(offer->watchVideoBtn->interactable);  // shut while the video is on
    ASSERT_TRUE(nexad->FinishShow(3));  // the network reports the reward three times
    world.Step(kFrame);
    EXPECT_EQ(world.store().GetInt("totalGolds"), 620);
    EXPECT_FALSE(offer->isStillDisplaying);
    // Clearing the step after the first reward is what leaves the later reports with nothing to
    // pay.
    EXPECT_FALSE(Mediator().rewardedSuccess);
}

TEST_F(WatchVideoTest, WithTwoOffersTheRewardRunsTheOfferClickedLast) {
    LoadWithOffers(2);
    // Differs from the usual 500 so that the total names the payer: 500 for the first offer, 7 for
    // the second, 507 for both.
    second->coins = 7;
    RunTo(3);
    SecondNetworkReady();
    RunTo(5);
    ASSERT_TRUE(offer->watchVideoBtn->interactable);
    ASSERT_TRUE(second->watchVideoBtn->interactable);
    ButtonOf(*offer).Click();   // starts the ready video
    ButtonOf(*second).Click();  // installs its own success step in its place
    ASSERT_TRUE(polyad->FinishShow(1));
    world.Step(kFrame);
    EXPECT_EQ(world.store().GetInt("totalGolds"), 7);
    // Its success step was replaced before it could run, so this offer still waits.
    EXPECT_TRUE(offer->isStillDisplaying);
    EXPECT_FALSE(second->isStillDisplaying);
}

TEST_F(WatchVideoTest, ASkippedSecondNetworkVideoGrantsNothingAndKeepsTheButtonShut) {
    LoadWithOffers();
    RunTo(3);
    SecondNetworkReady();
    RunTo(5);
    ASSERT_TRUE(offer->watchVideoBtn->interactable);
    offer->nexadPriority = false;
    ButtonOf(*offer).Click();
    ASSERT_TRUE(polyad->FinishShow(0));
    RunTo(40);
    EXPECT_EQ(world.store().GetInt("totalGolds"), 0);
    // The success step, which ends the display, never runs for a skipped video, so the button is
    // still shut at 40 s.
    EXPECT_TRUE(offer->isStillDisplaying);
    EXPECT_FALSE(offer->watchVideoBtn->interactable);
}

TEST_F(WatchVideoTest, GiveRewardsGrantsOnlyWhenGiveCoinIsSet) {
    LoadWithOffers();
    offer->giveRewards();
    EXPECT_EQ(world.store().GetInt("totalGolds"), 500);
    offer->giveCoin = false;
    offer->giveRewards();
    EXPECT_EQ(world.store().GetInt("totalGolds"), 500);
}

TEST_F(WatchVideoTest, EnablingAgainKeepsOneClickListener) {
    LoadWithOffers();
    offer->gameObject().SetActive(false);
    offer->gameObject().SetActive(true);
    // A listener added on each enable without removing the old one would make this 3.
    EXPECT_EQ(ButtonOf(*offer).listenerCount(), 2u);  // the builder's own, and the offer's
}

}  // namespace
}  // namespace rf::test
