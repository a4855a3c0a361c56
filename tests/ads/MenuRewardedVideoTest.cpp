/*
 * Plays the rewarded video through the real menu scene, from the waiting button to the coins in
 * the save. The networks or the connection state are set before the scene loads, because the
 * mediator comes with the scene. Results are then read from the button, the ad panel, the save and
 * the mediator's pending action.
 */
#include "ads/NexadPolyadAds_Multiple.h"
#include "ads/WatchVideoHelper.h"
#include "menus/MianmenuUimanager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The shipped menu scene over the simulated networks (their queued answers, the
// self-closing full-screen panel of a headless run): a player waits for the
// watch-video button, presses it, watches the video and is paid 500 coins once.
TEST(MenuRewardedVideoTest, WatchingAVideoFromTheMenuAddsFiveHundredCoinsToTheSave) {
    TestWorld world(11);
    SimulatedNetworkSettings always;
    // A fill rate of 1 takes chance out of the test; the short latency and show time keep the
    // waits below bounded.
    always.fillRate = 1.0;
    always.latencySeconds = 1.0;
    always.showSeconds = 5.0;
    AdNetworks::Current().Install(AdNetwork::Nexad,
                                  std::make_unique<SimulatedAdNetwork>(AdNetwork::Nexad, always, 1));
    AdNetworks::Current().Install(AdNetwork::Polyad,
                                  std::make_unique<SimulatedAdNetwork>(AdNetwork::Polyad, always, 2));
    RegisterGameScenes(world.engine());
    // A balance other than 0 shows that the coins are added to it: 250 + 500 = 750.
    world.store().SetInt("totalGolds", 250);
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
    ASSERT_TRUE(NexadPolyadAds_Multiple::instance);

    GameObject* object = GameObject::Find("WatchVideoButton");
    ASSERT_NE(object, nullptr);
    Button& button = *object->GetComponent<Button>();
    WatchVideoHelper& offer = *object->GetComponent<WatchVideoHelper>();
    ASSERT_TRUE(world.RunUntil([&] { return button.interactable; }, 30 * 50));
    // Beyond appearing at all, the offer has to be ready within 12 seconds.
    EXPECT_LT(world.engine().time().realtime, 12.0);

    ASSERT_TRUE(button.Click());
    EXPECT_TRUE(world.RunUntil([&] { return GameObject::Find("AdPanel") != nullptr; }, 50));
    ASSERT_TRUE(world.RunUntil([&] { return !offer.isStillDisplaying; }, 10 * 50));
    // Leaves time for a second payment to show itself, which would make the balance 1250.
    world.Run(10.f);
    EXPECT_EQ(world.store().GetInt("totalGolds"), 750);
    EXPECT_EQ(GameObject::Find("AdPanel"), nullptr);
    ASSERT_TRUE(MianmenuUimanager::instance);
    EXPECT_TRUE(MianmenuUimanager::instance->congratsPanel->activeSelf());
    // With the action emptied, a later video cannot pay this reward again.
    EXPECT_FALSE(NexadPolyadAds_Multiple::instance->rewardedSuccess);
}

// Without a connection the menu says so once and the mediator initialises nothing.
TEST(MenuRewardedVideoTest, AnOfflineMenuShowsTheLessCoverageToastAndLoadsNoAds) {
    TestWorld world;
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
    // Far longer than the 12 seconds the connected menu is allowed above, so a button still off is
    // not merely slow.
    world.Run(30.f);
    EXPECT_TRUE(world.Logged("Loading Game with less coverage "));
    EXPECT_FALSE(NexadPolyadAds_Multiple::instance->isNexadInitialized);
    EXPECT_FALSE(GameObject::Find("WatchVideoButton")->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace rf::test
