/*
 * Drives NexadAdsMultiple and NexadNativeAds over a scripted network, where the test decides when
 * an ad fills, finishes or answers. After each scripted answer a frame is stepped before its
 * effect is used or checked. The cases cover a start without connection, the separation of the
 * manager's videos from the mediator's reward, and a native ad panel from load to destruction.
 */
#include "ads/AdsFixture.h"
#include "ads/NexadAdsMultiple.h"
#include "ads/NexadNativeAds.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// manager is null until LoadManager runs, which builds a scene with this manager and no mediator.
class SecondManagerTest : public AdsFixture {
protected:
    NexadAdsMultiple* manager = nullptr;

    void LoadManager() {
        world.Load("Ads", [&] {
            manager = &GameObject::Create("NexadAdsMultiple").AddComponent<NexadAdsMultiple>();
            manager->nexadInitizeAt = InitializeAdSOn::Start;
            manager->nexadAds.rewardedVideoAds.initDelay = 2.f;
            manager->nexadAds.rewardedVideoAds.rewardedIds.resize(2);
            manager->nexadAds.rewardedVideoAds.rewardedIds[0].rewardedId = "m1";
            manager->nexadAds.rewardedVideoAds.rewardedIds[1].rewardedId = "m2";
        });
    }
};

TEST_F(SecondManagerTest, WithoutConnectionItSaysSoWhenEnabledAndWhenStarted) {
    Offline(true);
    LoadManager();
    world.Step(kFrame);
    int toasts = 0;
    for (const Toast& t : world.toasts())
        toasts += t.message == "Internet not Available. Please Connect to Internet" && t.isLong;
    // One toast comes from being enabled and one from Start; only long toasts with this exact text
    // are counted.
    EXPECT_EQ(toasts, 2);
    EXPECT_FALSE(manager->nexadAds.isNexadInitialized);
    EXPECT_TRUE(nexad->calls().empty());
}

TEST_F(SecondManagerTest, ARewardedVideoItShowsRunsNoSuccessAction) {
    // A mediator beside it holds a pending action; the manager's video must not run it.
    Load();
    int grants = 0;
    // Plays the part of a reward still waiting in the mediator; grants would rise if the manager's
    // video ran it.
    Mediator().rewardedSuccess = [&] { ++grants; };
    auto& extra = GameObject::Create("NexadAdsMultiple").AddComponent<NexadAdsMultiple>();
    extra.nexadAds.rewardedVideoAds.rewardedIds.resize(1);
    extra.nexadAds.rewardedVideoAds.rewardedIds[0].rewardedId = "m1";
    extra.nexadAds.rewardedVideoAds.initDelay = 2.f;
    extra.RequestingNexadRewarded();
    // Second 3 lies past the initDelay of 2, so by now m1 has been requested and can be filled.
    RunTo(3);
    ASSERT_TRUE(nexad->Fill("m1"));
    world.Step(kFrame);
    extra.CallNexadRewardedVideo();
    ASSERT_TRUE(nexad->FinishShow(1));
    world.Step(kFrame);
    EXPECT_EQ(grants, 0);
}

class NativeAdsTest : public AdsFixture {};

TEST_F(NativeAdsTest, TwoAdsBeforeAFrameShowTheLaterOneFilledAndRegisteredOnce) {
    NexadNativeAds* native = nullptr;
    world.Load("Ads", [&] {
        GameObject& panel = GameObject::Create("NativePanel");
        native = &GameObject::Create("NativeAds").AddComponent<NexadNativeAds>();
        native->idNative = " native-1";
        native->adNativePanel = &panel;
        native->adIcon = &GameObject::Create("Icon", &panel.transform()).AddComponent<RawImage>();
        native->adChoices = &GameObject::Create("Choices", &panel.transform()).AddComponent<RawImage>();
        native->adHeadline = &GameObject::Create("Headline", &panel.transform()).AddComponent<Text>();
        native->adCallToAction = &GameObject::Create("Action", &panel.transform()).AddComponent<Text>();
        native->adAdvertiser = &GameObject::Create("Advertiser", &panel.transform()).AddComponent<Text>();
    });
    // The panel stays hidden from loading until an ad has arrived.
    EXPECT_FALSE(native->adNativePanel->activeSelf());
    world.Step(kFrame);  // Start: the SDK is initialised and one ad asked for
    EXPECT_THAT(nexad->CallsOf(AdOp::Initialize, AdFormat::Sdk), SizeIs(1));
    const auto loads = nexad->CallsOf(AdOp::Load, AdFormat::Native);
    ASSERT_THAT(loads, SizeIs(1));
    // One request is answered twice within a frame, so both ads are waiting at the next update and
    // the later one has to win.
    nexad->Answer(loads[0], AdAnswerKind::Loaded, "First headline");
    nexad->Answer(loads[0], AdAnswerKind::Loaded, "Second headline");
    world.Step(kFrame);  // both events land before this frame's update
    EXPECT_TRUE(native->adNativePanel->activeSelf());
    EXPECT_EQ(native->adHeadline->text, "Second headline");
    // The 2 in the icon name belongs to the second answer, so picture and headline come from the
    // same ad.
    EXPECT_EQ(native->adIcon->texture, "native-icon-2");
    EXPECT_THAT(native->adNative->registered(),
                ElementsAre("icon:Icon", "adchoices:Choices", "headline:Headline",
                            "calltoaction:Action", "advertiser:Advertiser"));
    world.Step(kFrame);
    // Another frame must not register the same five parts again.
    EXPECT_THAT(native->adNative->registered(), SizeIs(5));

    // Destroying the ad puts the placeholder texts back and empties the icon, but leaves the panel
    // showing.
    native->DestroyNativeAd();
    EXPECT_EQ(native->adHeadline->text, "Headline");
    EXPECT_EQ(native->adAdvertiser->text, "Advertiser here");
    EXPECT_EQ(native->adCallToAction->text, "Click Event");
    EXPECT_TRUE(native->adIcon->texture.empty());
    EXPECT_TRUE(native->adNativePanel->activeSelf());
}

}  // namespace
}  // namespace rf::test
