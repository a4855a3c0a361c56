#pragma once

#include <functional>
#include <string>

namespace rf {

// What serves advertising requests: the ad mediator registers itself as one.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void CallNexad_Polyad_Interstitial() = 0;
    virtual void CallNexadBanner() = 0;
};

// The game's one door for advertising requests. A request returns nothing, the caller
// never waits, and nothing in the caller depends on whether an ad was shown. Until a
// service registers (and after it unregisters) a request only writes a log line
// ("ad request: interstitial", "ad request: banner").
//
// The registration belongs to the running engine, so every run (and every test world)
// starts with none.
class AdRequests {
public:
    static void CallNexad_Polyad_Interstitial();
    static void CallNexadBanner();

    // The service stays registered until it unregisters itself (in its OnDestroy) or
    // another registers.
    static void Register(AdService* service);
    // A scene that must not be covered by a full-screen ad at some moments (a level
    // while it runs or while the robot changes form) says why through this: a
    // non-empty answer holds the interstitial back (logged, still counted as asked).
    static void SetInterstitialGate(std::function<std::string()> reasonToHold);
    static void Unregister(AdService* service);
    static AdService* Registered();

    // Requests made in this run, for the game's diagnostics and tests.
    static int interstitialRequests();
    static int bannerRequests();
};

}  // namespace rf
