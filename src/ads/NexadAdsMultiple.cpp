/*
 * Initialises the network at the chosen moment, then loads and shows its banners, interstitials
 * and rewarded videos. Loading is done by request passes, run as coroutines that wait between
 * steps. Showing is done by display routines that walk a placement's records in list order and
 * stop at the first one that is ready. The two sides meet in nexadAds: the SDK's events set the
 * loaded flags on each record's handler, and the display routines read and clear them.
 */
#include "ads/NexadAdsMultiple.h"

#include "ads/AdToast.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

namespace rf {

void NexadAdsMultiple::TestToast(const std::string& text, bool isLong) const {
    AdsTestToast(useToastTestMode, text, isLong);
}

// The first manager claims `instance`. A later one destroys its own object if dontDestroyOnload is
// set; without that setting it stays in the scene but is not the one `instance` refers to.
void NexadAdsMultiple::Awake() {
    nexadAds.isNexadInitialized = false;
    if (!instance) {
        instance = this;
        if (dontDestroyOnload) DontDestroyOnLoad(&gameObject());
    } else if (dontDestroyOnload) {
        Destroy(&gameObject());
        TestToast("Instance Destoryed on Start");
    }
}

// The connection is tested before the moment, so being offline is reported whichever moment is
// configured. Only Enable and Start are passed in; with another setting, initialisation waits for
// a direct call or for the first Load or Call method.
void NexadAdsMultiple::InitAt(InitializeAdSOn moment) {
    if (!AdsConnected()) {
        AdsToast("Internet not Available. Please Connect to Internet", true);
        return;
    }
    if (nexadInitizeAt != moment) return;
    InitializeNexad();
    if (moment == InitializeAdSOn::Start) TestToast(std::string("Nexad Init Called at :") + Name(moment));
}

void NexadAdsMultiple::OnEnable() { InitAt(InitializeAdSOn::Enable); }
void NexadAdsMultiple::Start() { InitAt(InitializeAdSOn::Start); }

// Offline it returns with the flag still down, so a later Load or Call method tries again. Online
// the flag goes up without waiting for the SDK's callback, which keeps those methods from starting
// a second start-up sequence.
void NexadAdsMultiple::InitializeNexad() {
    if (!AdsConnected()) return;
    nexad::Initialize([] {});
    nexadAds.isNexadInitialized = true;
    SubsCribeAllClasses();
}

void NexadAdsMultiple::SubsCribeAllClasses() { StartCoroutine(StartUpSequence()); }

// Builds a new pass for one placement, with the toast switch as it stands now. The reward callback
// captures `this`, so it may run only while this manager exists; the settings carry the manager's
// handle as the owner.
NexadRequestPass NexadAdsMultiple::Pass(NexadRequestPass::Placement placement) {
    NexadRequestPass::Settings settings;
    settings.useToastTestMode = useToastTestMode;
    settings.secondManager = true;
    settings.owner = Handle();
    settings.onRewarded = [this](const nexad::Reward& r) { HandleRewardBasedVideoRewarded(r); };
    return NexadRequestPass(nexadAds, placement, std::move(settings));
}

// The banner and interstitial passes run inside this coroutine, so the second begins only when the
// first has no more waits to give. The rewarded pass is started as a coroutine of its own and is
// not waited for.
Routine NexadAdsMultiple::StartUpSequence() {
    co_await WaitForSecondsRealtime{1.f};
    // Next() does the pass's next step and gives the seconds to wait after it; an empty answer,
    // not a wait of zero, ends the loop.
    for (NexadRequestPass pass = Pass(NexadRequestPass::Placement::Banner); auto w = pass.Next();)
        co_await WaitForSecondsRealtime{*w};
    for (NexadRequestPass pass = Pass(NexadRequestPass::Placement::Interstitial); auto w = pass.Next();)
        co_await WaitForSecondsRealtime{*w};
    RequestingNexadRewarded();
    co_await WaitForFixedUpdate{};
}

// A request made while a pass for this placement is marked as running is dropped, not queued. The
// interstitial and rewarded requests below follow the same rule with their own flags, so callers
// may repeat them freely.
void NexadAdsMultiple::RequestingBanner() {
    if (nexadAds.isBannersStillInitilizing) return;
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Banner)));
}

void NexadAdsMultiple::RequestingNexadInterstitial() {
    if (nexadAds.isInterstitiaStillInitilizing) return;
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Interstitial)));
}

void NexadAdsMultiple::RequestingNexadRewarded() {
    if (nexadAds.isRewardedStillInitilizing) return;
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Rewarded)));
}

void NexadAdsMultiple::HandleRewardBasedVideoRewarded(const nexad::Reward&) {
    // This manager grants nothing: the offers use the mediator only.
    TestToast("Reward added successfully of Revide player  ", true);
}

// ---------------------------------------------------------------- banners

void NexadAdsMultiple::LoadBannerAdNexad() {
    if (!AdsConnected()) return;
    if (!nexadAds.isNexadInitialized) InitializeNexad();
    StartCoroutine(BannerDisplay());
}

// Tries the banners one at a time, giving each initDelay seconds to report that it loaded. With a
// delay of 2 and three views of which only the last loads, the routine ends after 6 seconds. A
// banner that is already loaded is not loaded again but still gets the wait.
Routine NexadAdsMultiple::BannerDisplay() {
    bool shown = false;
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].bannerView) {  // not made yet by the start-up sequence
            Log::Info("{} Banner ad checking next :False", i);
            continue;
        }
        // The shared pointer is copied because the record list may change during the wait below;
        // the copy keeps the handler alive, and the index is checked again before the record is
        // used.
        const auto handler = records[i].bannerCallBacksHandler;
        if (!handler->isBannerLoaded)
            records[i].bannerView->LoadAd(records[i].request.value_or(nexad::AdRequest::Default()));
        co_await WaitForSecondsRealtime{nexadAds.bannerAds.initDelay};
        if (i >= records.size()) break;
        if (handler->isBannerLoaded) {
            // Uses up the loaded state, so the next call asks the view for a new ad.
            handler->isBannerLoaded = false;
            Log::Info("{}Banner loaded as :{}", i, Name(records[i].adPriceType));
            shown = true;
            break;
        }
        Log::Info("{} Banner ad checking next :{}", i, AdsFlag(handler->isBannerLoaded));
    }
    Log::Info("Banner loaded =:{}", AdsFlag(shown));
}

void NexadAdsMultiple::HideBannerAdNexad() {
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        // The view is tested first because it stays null until a request pass has made it.
        if (!records[i].bannerView || !records[i].bannerCallBacksHandler->isBannerLoaded) continue;
        records[i].bannerView->Hide();
        TestToast(fmt::format("Banner ad detroying at :{} / {}", i, Name(records[i].adPriceType)));
        return;
    }
}

void NexadAdsMultiple::DestroyBannerAdNexad() {
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].bannerView || !records[i].bannerCallBacksHandler->isBannerLoaded) continue;
        records[i].bannerView->Destroy();
        TestToast(fmt::format("Banner ad detroying at :{} / {}", i, Name(records[i].adPriceType)));
        return;
    }
}

// ---------------------------------------------------------------- interstitials, rewarded

void NexadAdsMultiple::CallNexadInterstitial() {
    if (!AdsConnected()) return;
    if (!nexadAds.isNexadInitialized) InitializeNexad();
    TestToast("Calling interstitial...");
    StartCoroutine(InterstitialDisplay());
}

// Shows the first record that is ready. For one that is not, it asks for a new pass, waits
// initDelay seconds and moves on to the next record: three unready records at 2 seconds each take
// 6 seconds and end with "False".
Routine NexadAdsMultiple::InterstitialDisplay() {
    bool shown = false;
    auto& records = nexadAds.interStitialAds.interstitialIds;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.interstialCallBacksHandler->isInterstitialLoaded) {
            Log::Info("{}interStitialAds ad checking next :", i);
            RequestingNexadInterstitial();
            co_await WaitForSecondsRealtime{nexadAds.interStitialAds.initDelay};
            // `r` is not touched after the wait; the next turn takes a new reference, so it does
            // not matter if the list changed meanwhile.
            continue;
        }
        // The flag alone is not enough: the SDK object must exist and confirm that it is loaded,
        // otherwise the loop goes on without waiting.
        if (r.interstitial && r.interstitial->IsLoaded()) {
            r.interstitial->Show();
            // The shown ad is spent, so the flag is lowered before the request below prepares the
            // next one.
            r.interstialCallBacksHandler->isInterstitialLoaded = false;
            Log::Info("{}interStitialAds loaded as :{}", i, Name(r.adPriceType));
            RequestingNexadInterstitial();
            shown = true;
            break;
        }
    }
    Log::Info("interStitialAds loaded =:{}", AdsFlag(shown));
}

void NexadAdsMultiple::CallNexadRewardedVideo() {
    if (!AdsConnected()) return;
    if (!nexadAds.isNexadInitialized) InitializeNexad();
    StartCoroutine(RewardedDisplay());
}

// Works like InterstitialDisplay, except that an unready record only costs the wait and asks for
// no new pass; a new one is requested only after a video was shown.
Routine NexadAdsMultiple::RewardedDisplay() {
    bool shown = false;
    auto& records = nexadAds.rewardedVideoAds.rewardedIds;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.rewardedCallBacksHandler->isRewardedAdLoaded) {
            Log::Info("{} Rewarded ad checking next :", i);
            co_await WaitForSecondsRealtime{nexadAds.rewardedVideoAds.initDelay};
            continue;
        }
        if (r.rewardBasedVideo && r.rewardBasedVideo->IsLoaded()) {
            r.rewardBasedVideo->Show();
            r.rewardedCallBacksHandler->isRewardedAdLoaded = false;
            Log::Info("{} Rewarded loaded as :{}", i, Name(r.adPriceType));
            RequestingNexadRewarded();
            shown = true;
            break;
        }
    }
    Log::Info("Rewarded loaded =:{}", AdsFlag(shown));
}

bool NexadAdsMultiple::IsInternetAvailabel() const { return AdsConnected(); }
void NexadAdsMultiple::LoadScene(const std::string& sceneName) { SceneManager::LoadScene(sceneName); }
void NexadAdsMultiple::LoadScene(int sceneNum) { SceneManager::LoadScene(sceneNum); }

}  // namespace rf
