#pragma once

#include "ads/NexadPolyadAds_Multiple.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/device/Device.h"
#include "scenes/AdsContent.h"
#include "scenes/AdsParts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rf::test {

// A world whose two ad networks are scripted, and a scene holding the mediator as
// the shipped scenes build it, from a content of three units per placement, every
// initDelay 2 s, both networks initialised at wake (second 0). Frames are a quarter
// second, so the real-time sums stay exact.
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    TestWorld world;
    ScriptedAdNetwork* nexad = nullptr;
    ScriptedAdNetwork* polyad = nullptr;
    AdsContent content = Content();

    AdsFixture() {
        auto first = std::make_unique<ScriptedAdNetwork>();
        auto second = std::make_unique<ScriptedAdNetwork>();
        nexad = first.get();
        polyad = second.get();
        AdNetworks::Current().Install(AdNetwork::Nexad, std::move(first));
        AdNetworks::Current().Install(AdNetwork::Polyad, std::move(second));
    }

    static AdsContent Content() {
        AdsContent c = AdsContent::Defaults();
        c.nexadInitOn = InitializeAdSOn::Awake;
        c.polyadInitOn = InitializeAdSOn::Awake;
        for (AdPlacementEntry* p : {&c.banners, &c.interstitials, &c.rewarded}) p->initDelay = 2.f;
        c.banners.ids = {{"b1", AdsPriceType::High, 0}, {"b2", AdsPriceType::Medium, 1},
                         {"b3", AdsPriceType::AllPrices, 1}};
        c.interstitials.ids = {{"i1", AdsPriceType::High, 0}, {"i2", AdsPriceType::Medium, 0},
                               {"i3", AdsPriceType::AllPrices, 0}};
        c.rewarded.ids = {{"r1", AdsPriceType::High, 0}, {"r2", AdsPriceType::Medium, 0},
                          {"r3", AdsPriceType::AllPrices, 0}};
        c.polyadGameId = "game-1";
        c.polyadInterstitialId = "Inter_A";
        c.polyadRewardedId = "Reward_A";
        return c;
    }

    // The scene: the mediator, then whatever `more` adds.
    NexadPolyadAds_Multiple& Load(const std::function<void()>& more = {}) {
        world.Load("Ads", [&] {
            BuildAdMediator(content);
            if (more) more();
        });
        return Mediator();
    }

    NexadPolyadAds_Multiple& Mediator() { return *NexadPolyadAds_Multiple::instance; }
    double Now() { return world.engine().time().realtime; }
    void RunTo(double seconds) {
        while (Now() + 1e-9 < seconds) world.Step(kFrame);
    }
    void Offline(bool offline) {
        Device::SetInternetReachability(offline ? NetworkReachability::NotReachable
                                                : NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    bool Toasted(const std::string& text, bool isLong) const {
        for (const Toast& t : world.toasts())
            if (t.message == text && t.isLong == isLong) return true;
        return false;
    }
};

}  // namespace rf::test
