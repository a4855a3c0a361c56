/*
 * Drives the ad mediator on a scripted clock against two scripted ad networks and checks which
 * calls reach each network, in what order and at what second. A typical test adjusts the settings
 * first, then loads the mediator, runs the clock, lets a network answer and steps a frame before
 * it reads the flags. Requests enter through the static AdRequests or straight on the mediator,
 * and the calls each network records are the main evidence. The exact times depend on three units
 * a format, so a change to the lists or the spacing moves many numbers at once.
 */
#include "ads/AdRequests.h"
#include "platform/ads/PolyadSdk.h"
#include "support/TestWorld.h"
#include "ads/AdsFixture.h"

#include <gmock/gmock.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class MediatorTest : public AdsFixture {
protected:
    // Runs the start-up sequence to its end (rewarded pass over at 25 s).
    void RunStartUp() { RunTo(26); }

    // Looks at the operation alone, so banner, interstitial and rewarded shows would all count, in
    // the order the network recorded them. The calls are copied out, so the result outlives a
    // later ClearCalls.
    std::vector<AdCall> Shows(const ScriptedAdNetwork& n) const {
        std::vector<AdCall> out;
        for (const AdCall& c : n.calls())
            if (c.op == AdOp::Show) out.push_back(c);
        return out;
    }
};

TEST_F(MediatorTest, StartUpRequestsEveryUnitBestFirstInitDelayApart) {
    NexadPolyadAds_Multiple& m = Load();
    EXPECT_TRUE(m.isNexadInitialized);
    EXPECT_THAT(nexad->CallsOf(AdOp::Initialize, AdFormat::Sdk), SizeIs(1));

    // Each pass waits 2 s before each of its three requests and 2 s after the last, 8 s in all.
    // Counting from 1 s, the banner pass ends at 9, the interstitial pass at 17 and the rewarded
    // pass at 25, and each flag must fall at its own end.
    RunTo(8);
    EXPECT_TRUE(m.nexadAds.isBannersStillInitilizing);
    RunTo(9);
    EXPECT_FALSE(m.nexadAds.isBannersStillInitilizing);
    RunTo(17);
    EXPECT_FALSE(m.nexadAds.isInterstitiaStillInitilizing);
    RunTo(24.5);
    EXPECT_TRUE(m.nexadAds.isRewardedStillInitilizing);
    RunTo(25);
    EXPECT_FALSE(m.nexadAds.isRewardedStillInitilizing);

    EXPECT_THAT(nexad->TimesOf(AdOp::CreateBanner, AdFormat::Banner), ElementsAre(3, 5, 7));
    EXPECT_THAT(nexad->TimesOf(AdOp::Load, AdFormat::Banner), IsEmpty());  // views are not loaded here
    EXPECT_THAT(nexad->TimesOf(AdOp::Load, AdFormat::Interstitial), ElementsAre(11, 13, 15));
    EXPECT_THAT(nexad->TimesOf(AdOp::Load, AdFormat::Rewarded), ElementsAre(19, 21, 23));
    std::vector<std::string> units;
    for (const AdCall& c : nexad->CallsOf(AdOp::Load, AdFormat::Interstitial)) units.push_back(c.unit);
    EXPECT_THAT(units, ElementsAre("i1", "i2", "i3"));

    // The second network was initialised at wake and loads its placements 1 s apart.
    EXPECT_THAT(polyad->CallsOf(AdOp::Initialize, AdFormat::Placement, "game-1"), SizeIs(1));
    EXPECT_THAT(polyad->TimesOf(AdOp::Load, AdFormat::Placement), ElementsAre(1, 2));
}

TEST_F(MediatorTest, InitialisationMomentsFollowTheSettings) {
    struct Case {
        InitializeAdSOn nexadOn, polyadOn;
        int nexadAtWake, polyadAtWake, nexadAfterStart, polyadAfterStart;
    };
    // Each row gives the number of initialise calls right after the load and again one frame
    // later. In the first row Nexad waits for start, so its count goes from 0 to 1, while Polyad
    // stays at 1 because start must not initialise it again.
    const Case cases[] = {
        {InitializeAdSOn::Start, InitializeAdSOn::Awake, 0, 1, 1, 1},   // the defaults
        {InitializeAdSOn::None, InitializeAdSOn::Awake, 0, 0, 0, 0},    // 0 stops both at wake
        {InitializeAdSOn::Enable, InitializeAdSOn::Start, 1, 0, 1, 1},  // enable comes with wake
    };
    for (const Case& c : cases) {
        TestWorld local;
        auto first = std::make_unique<ScriptedAdNetwork>();
        auto second = std::make_unique<ScriptedAdNetwork>();
        // Taken before the pointers are moved away: moving a unique_ptr leaves the object at its
        // address, so the references stay good while the installed owner keeps it.
        ScriptedAdNetwork& n = *first;
        ScriptedAdNetwork& p = *second;
        AdNetworks::Current().Install(AdNetwork::Nexad, std::move(first));
        AdNetworks::Current().Install(AdNetwork::Polyad, std::move(second));
        AdsContent cfg = content;
        cfg.nexadInitOn = c.nexadOn;
        cfg.polyadInitOn = c.polyadOn;
        local.Load("Ads", [&] { BuildAdMediator(cfg); });
        EXPECT_EQ(n.CallsOf(AdOp::Initialize, AdFormat::Sdk).size(), size_t(c.nexadAtWake));
        EXPECT_EQ(p.CallsOf(AdOp::Initialize, AdFormat::Placement).size(), size_t(c.polyadAtWake));
        local.Step(kFrame);
        EXPECT_EQ(n.CallsOf(AdOp::Initialize, AdFormat::Sdk).size(), size_t(c.nexadAfterStart));
        EXPECT_EQ(p.CallsOf(AdOp::Initialize, AdFormat::Placement).size(), size_t(c.polyadAfterStart));
    }
}

TEST_F(MediatorTest, AShownFirstNetworkInterstitialStartsExactlyOneRequestPass) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();
    ASSERT_TRUE(nexad->Fill("i1"));
    // The answer is taken in during the next frame, so the step has to come before availability is
    // asked.
    world.Step(kFrame);
    ASSERT_TRUE(m.isNexadInterstitialAvailable());
    nexad->ClearCalls();

    const double at = Now();
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_THAT(Shows(*nexad), SizeIs(1));
    EXPECT_THAT(Shows(*polyad), IsEmpty());
    // A pass takes 8 s, so 12 s leaves room for a wrongly started second pass to show up as extra
    // load times.
    RunTo(at + 12);
    // One pass: records one, two and three again, 2 s apart, the first 2 s after.
    EXPECT_THAT(nexad->TimesOf(AdOp::Load, AdFormat::Interstitial),
                ElementsAre(at + 2, at + 4, at + 6));
}

TEST_F(MediatorTest, DisplayWaitsOneFrameAtEachUnreadyRecordAndShowsTheFirstReady) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();
    ASSERT_TRUE(nexad->Fill("i3"));
    world.Step(kFrame);
    nexad->ClearCalls();

    // Records one and two are unready and cost a frame each, so record three is shown at frame +
    // 2, with nothing shown at frame or frame + 1.
    const int frame = world.engine().time().frameCount;
    m.CallNexadInterstitial();
    EXPECT_THAT(Shows(*nexad), IsEmpty());
    world.Step(kFrame);
    EXPECT_THAT(Shows(*nexad), IsEmpty());
    world.Step(kFrame);
    ASSERT_THAT(Shows(*nexad), SizeIs(1));
    EXPECT_EQ(world.engine().time().frameCount, frame + 2);
    EXPECT_EQ(Shows(*nexad)[0].unit, "i3");
    // Index 2 is the record of i3. Its flag falls with the show, so a used ad is not taken for a
    // ready one.
    EXPECT_FALSE(m.nexadAds.interStitialAds.interstitialIds[2].interstialCallBacksHandler->isInterstitialLoaded);
}

TEST_F(MediatorTest, ARecordFlaggedButNoLongerLoadedIsPassedOverWithoutAFrame) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();
    ASSERT_TRUE(nexad->Fill("i2"));
    world.Step(kFrame);
    // Record one says it is loaded, but its ad does not.
    m.nexadAds.interStitialAds.interstitialIds[0].interstialCallBacksHandler->isInterstitialLoaded = true;
    nexad->ClearCalls();
    // No frame is stepped between this call and the check. The flag on record one avoids the
    // one-frame wait, its ad then fails the loaded check, and record two is shown within the same
    // call.
    m.CallNexadInterstitial();
    ASSERT_THAT(Shows(*nexad), SizeIs(1));
    EXPECT_EQ(Shows(*nexad)[0].unit, "i2");
}

TEST_F(MediatorTest, WithoutConnectionAtWakeNothingStartsUntilARequestComesBack) {
    Offline(true);
    NexadPolyadAds_Multiple& m = Load();
    EXPECT_TRUE(Toasted("Loading Game with less coverage ", true));
    EXPECT_FALSE(m.enabled());
    // Ordinarily the placements load at 1 and 2 s and the first banner view is made at 3 s, so a
    // quiet 5 s shows that nothing was started in the background.
    RunTo(5);
    EXPECT_THAT(nexad->calls(), IsEmpty());
    EXPECT_THAT(polyad->calls(), IsEmpty());
    AdRequests::CallNexad_Polyad_Interstitial();  // still without connection: nothing
    EXPECT_THAT(nexad->calls(), IsEmpty());

    Offline(false);
    // All that follows is checked without a frame in between: this one call initialises both
    // networks and then goes through the fall-back.
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_TRUE(m.isNexadInitialized);
    ASSERT_THAT(nexad->CallsOf(AdOp::Initialize, AdFormat::Sdk), SizeIs(1));
    ASSERT_THAT(polyad->CallsOf(AdOp::Initialize, AdFormat::Placement), SizeIs(1));
    // First network first; then the fall-back asks the second network for its interstitial.
    EXPECT_THAT(polyad->CallsOf(AdOp::Load, AdFormat::Placement, "Inter_A"), SizeIs(1));
    EXPECT_THAT(Shows(*nexad), IsEmpty());
    EXPECT_THAT(Shows(*polyad), IsEmpty());
}

TEST_F(MediatorTest, IdentifiersAreUsedTrimmed) {
    // The padding mixes spaces, a tab and a newline on either side, while the lookups below ask
    // for the bare names, so an untrimmed name would count 0.
    content.interstitials.ids = {{"  i1 \t", AdsPriceType::High, 0}};
    content.banners.ids = {{" b1 ", AdsPriceType::High, 0}};
    content.rewarded.ids = {{"\nr1  ", AdsPriceType::High, 0}};
    Load();
    RunTo(20);
    EXPECT_THAT(nexad->CallsOf(AdOp::CreateBanner, AdFormat::Banner, "b1"), SizeIs(1));
    EXPECT_THAT(nexad->CallsOf(AdOp::Load, AdFormat::Interstitial, "i1"), SizeIs(1));
    EXPECT_THAT(nexad->CallsOf(AdOp::Load, AdFormat::Rewarded, "r1"), SizeIs(1));
}

TEST_F(MediatorTest, BannersShowTheFirstThatLoadsAndAreHiddenOrDestroyed) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();
    auto& records = m.nexadAds.bannerAds.bannerIds;
    // The menu asks for a banner; the best unit loads within its window of 3 s.
    AdRequests::CallNexadBanner();
    ASSERT_TRUE(nexad->Fill("b1"));
    // Runs half a second beyond the window, so the decision on b1 has been made and a move to b2
    // would already show in the load count.
    RunTo(Now() + 3.5);
    EXPECT_TRUE(records[0].bannerView->IsVisible());
    EXPECT_TRUE(records[0].bannerCallBacksHandler->isBannerOpened);
    EXPECT_FALSE(records[0].bannerCallBacksHandler->isBannerLoaded);  // cleared: the next request refreshes
    EXPECT_THAT(nexad->CallsOf(AdOp::Load, AdFormat::Banner), SizeIs(1));

    // A second banner on screen too; destroy takes only the first, hide takes all.
    records[1].bannerView->LoadAd(nexad::AdRequest::Default());
    ASSERT_TRUE(nexad->Fill("b2"));
    world.Step(kFrame);
    ASSERT_TRUE(records[1].bannerCallBacksHandler->isBannerOpened);
    m.DestroyBannerAdNexad();
    EXPECT_TRUE(records[0].bannerView->IsDestroyed());
    EXPECT_FALSE(records[1].bannerView->IsDestroyed());
    EXPECT_TRUE(records[1].bannerView->IsVisible());

    records[0].bannerCallBacksHandler->isBannerOpened = true;  // pretend it came back
    // The old view was destroyed above, so the record needs a living one before the hide reaches
    // it.
    records[0].bannerView = nexad::BannerView::Create("b1", {}, nexad::AdPosition::Top);
    m.HideBannerAdNexad();
    EXPECT_FALSE(records[0].bannerCallBacksHandler->isBannerOpened);
    EXPECT_FALSE(records[1].bannerCallBacksHandler->isBannerOpened);
    EXPECT_FALSE(records[1].bannerView->IsVisible());
    EXPECT_THAT(nexad->CallsOf(AdOp::Hide, AdFormat::Banner), SizeIs(2));
}

TEST_F(MediatorTest, DisablingTheMediatorHidesEveryBannerOnScreen) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();
    // The views are loaded directly, because a request through the mediator stops at the first
    // banner that loads and would leave the others off screen.
    for (auto& r : m.nexadAds.bannerAds.bannerIds) r.bannerView->LoadAd(nexad::AdRequest::Default());
    for (const char* unit : {"b1", "b2", "b3"}) ASSERT_TRUE(nexad->Fill(unit));
    world.Step(kFrame);
    m.SetEnabled(false);
    for (auto& r : m.nexadAds.bannerAds.bannerIds) {
        EXPECT_FALSE(r.bannerView->IsVisible());
        EXPECT_FALSE(r.bannerCallBacksHandler->isBannerOpened);
    }
}

TEST_F(MediatorTest, ARewardReachingTheMediatorThreeTimesRunsThePendingActionOnce) {
    NexadPolyadAds_Multiple& m = Load();
    RunStartUp();  // three rewarded records: three subscriptions to the shared video
    ASSERT_TRUE(nexad->Fill("r3"));
    world.Step(kFrame);
    // Every handler hears the shared object's load.
    for (auto& r : m.nexadAds.rewardedVideoAds.rewardedIds)
        EXPECT_TRUE(r.rewardedCallBacksHandler->isRewardedAdLoaded);
    ASSERT_TRUE(m.isNexad_Polyad_RewardedVideoAvailable());

    int grants = 0;
    m.rewardedSuccess = [&] {
        ++grants;
        m.rewardedSuccess = nullptr;  // as the offer does
    };
    m.CallNexad_Polyad_RewardeVideo();
    ASSERT_THAT(Shows(*nexad), SizeIs(1));
    // One reward from the network reaches the mediator through three subscriptions. The first
    // arrival runs the action, which clears itself, so the other two find nothing to run.
    ASSERT_TRUE(nexad->FinishShow(1));
    world.Step(kFrame);
    EXPECT_EQ(grants, 1);
}

TEST_F(MediatorTest, SecondNetworkGrantsOnceForACompletedVideoAndNothingForASkippedOne) {
    NexadPolyadAds_Multiple& m = Load();
    // Both placements have been asked for by 3 s (at 1 and 2 s), so the load of Reward_A that is
    // answered below exists; at(0) would throw without it.
    RunTo(3);
    // A placement id that holds ours as a part marks the placement ready.
    polyad->Deliver({polyad->CallsOf(AdOp::Load, AdFormat::Placement, "Reward_A").at(0).target,
                     AdAnswerKind::Loaded, "video-Reward_A-2", "", 0});
    world.Step(kFrame);
    ASSERT_TRUE(m.polyadAds.polyadRewardedLoaded);
    EXPECT_FALSE(m.polyadAds.polyadInterstialLoaded);

    int grants = 0;
    // This action does not clear itself, unlike the offer's, so the single grant has to come from
    // the mediator's own once-only flag.
    m.rewardedSuccess = [&] { ++grants; };
    m.CallPolyad_Nexad_RewardeVideo();
    EXPECT_FALSE(m.polyadAds.polyadRewardedLoaded);
    ASSERT_THAT(polyad->CallsOf(AdOp::Show, AdFormat::Placement, "Reward_A"), SizeIs(1));
    ASSERT_TRUE(polyad->FinishShow(1));                  // show start, then complete
    const AdCall show = polyad->CallsOf(AdOp::Show, AdFormat::Placement).back();
    polyad->Answer(show, AdAnswerKind::Closed, {}, 1);  // the same show completes twice
    world.Step(kFrame);
    EXPECT_EQ(grants, 1);

    // A skipped show uses up the once-only flag and grants nothing.
    m.polyadAds.polyadRewardedLoaded = true;
    m.CallPolyad_Nexad_RewardeVideo();
    ASSERT_TRUE(polyad->FinishShow(0));
    polyad->Answer(polyad->CallsOf(AdOp::Show, AdFormat::Placement).back(), AdAnswerKind::Closed, {}, 1);
    world.Step(kFrame);
    EXPECT_EQ(grants, 1);
}

TEST_F(MediatorTest, ASecondNetworkShowFailureChangesNothingAndGrantsNothing) {
    NexadPolyadAds_Multiple& m = Load();
    RunTo(3);
    ASSERT_TRUE(polyad->Fill("Inter_A"));
    world.Step(kFrame);
    ASSERT_TRUE(m.polyadAds.polyadInterstialLoaded);
    int grants = 0;
    m.rewardedSuccess = [&] { ++grants; };
    m.CallPolyad_Nexad_Interstitial();  // shows, and asks for the next one at once
    EXPECT_FALSE(m.polyadAds.polyadInterstialLoaded);
    EXPECT_THAT(polyad->CallsOf(AdOp::Load, AdFormat::Placement, "Inter_A"), SizeIs(2));
    // The failure comes after the next load was requested and must neither mark the placement
    // ready again nor count as a completion.
    polyad->Answer(polyad->CallsOf(AdOp::Show, AdFormat::Placement).back(), AdAnswerKind::ShowFailed,
                   "player error", static_cast<int>(polyad::ShowError::VideoPlayerError));
    world.Step(kFrame);
    EXPECT_FALSE(m.polyadAds.polyadInterstialLoaded);
    EXPECT_FALSE(m.completeCalledOnetime);
    EXPECT_EQ(grants, 0);
}

TEST_F(MediatorTest, ButtonsReachTheOfferedOperationsByName) {
    NexadPolyadAds_Multiple& m = Load();
    EXPECT_TRUE(m.CallOperation("AcceptGDPR"));
    EXPECT_EQ(polyad::SentMetaData().back().category(), "privacy");
    EXPECT_TRUE(m.CallOperation("HideBannerAdNexad"));
    EXPECT_FALSE(m.CallOperation("NoSuchThing"));
}

TEST_F(MediatorTest, EmptyListsAnswerFalseAndEndAtOnce) {
    content.banners.ids.clear();
    content.interstitials.ids.clear();
    content.rewarded.ids.clear();
    NexadPolyadAds_Multiple& m = Load();
    // With full lists the rewarded pass would run until 25 s, so a flag already down at 12 s shows
    // that empty passes do not keep their slots.
    RunTo(12);
    EXPECT_FALSE(m.isNexadInterstitialAvailable());
    EXPECT_FALSE(m.isNexad_Polyad_RewardedVideoAvailable());
    EXPECT_FALSE(m.nexadAds.isBannersStillInitilizing);
    EXPECT_FALSE(m.nexadAds.isRewardedStillInitilizing);
    AdRequests::CallNexadBanner();
    AdRequests::CallNexad_Polyad_Interstitial();
    m.CallNexad_Polyad_RewardeVideo();
    RunTo(20);
    EXPECT_THAT(Shows(*nexad), IsEmpty());
}

TEST_F(MediatorTest, PrivacyChoiceIsSentOnceAndSaved) {
    NexadPolyadAds_Multiple& m = Load();
    EXPECT_TRUE(m.IsAdsAccepted());
    EXPECT_EQ(world.store().GetInt("AdsAccept"), 1);
    ASSERT_THAT(polyad::SentMetaData(), SizeIs(1));
    EXPECT_EQ(polyad::SentMetaData()[0].category(), "privacy");
    EXPECT_EQ(polyad::SentMetaData()[0].entries().at("consent"), "false");
    m.AcceptGDPR();
    ASSERT_THAT(polyad::SentMetaData(), SizeIs(3));
    EXPECT_EQ(polyad::SentMetaData()[1].category(), "gdpr");
}

TEST_F(MediatorTest, TheMediatorSurvivesSceneLoadsAndAnotherDestroysItself) {
    NexadPolyadAds_Multiple& first = Load();
    world.Register("Next", [&] { BuildAdMediator(content); });
    world.engine().RequestLoad(world.engine().FindScene("Next"), false, "Next");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(NexadPolyadAds_Multiple::instance.Get(), &first);
    EXPECT_EQ(AdRequests::Registered(), static_cast<AdService*>(&first));
    int mediators = 0;
    // The instance pointer alone would not reveal a leftover duplicate, so the live components are
    // counted; each match adds 1.
    world.engine().ForEachLiveComponent([&](Component& c) {
        mediators += dynamic_cast<NexadPolyadAds_Multiple*>(&c) != nullptr;
    });
    EXPECT_EQ(mediators, 1);
}

TEST_F(MediatorTest, AnswersAfterTheMediatorHasGoneReachNothing) {
    // Without this the mediator would outlive the scene load; it has to be set before Load builds
    // the mediator.
    content.dontDestroyOnload = false;
    Load();
    RunStartUp();
    world.Register("Empty", [] {});
    world.engine().RequestLoad(world.engine().FindScene("Empty"), false, "Empty");
    world.Step(kFrame);
    ASSERT_FALSE(NexadPolyadAds_Multiple::instance);
    EXPECT_EQ(AdRequests::Registered(), nullptr);
    // Start-up asked for i1 and r1, so their answers arrive with no mediator left to hear them.
    // The results of Fill are not checked, because only the absence of harm matters here.
    for (const char* unit : {"i1", "r1", "b1"}) nexad->Fill(unit);
    nexad->FinishShow(1);
    polyad->Fill("Reward_A");
    world.Step(kFrame);  // no crash, nothing heard
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_TRUE(world.Logged("ad request: interstitial"));
}

}  // namespace
}  // namespace rf::test
