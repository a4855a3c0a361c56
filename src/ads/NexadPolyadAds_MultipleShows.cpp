// The mediator's routines and its second-network side: the start-up sequence, the
// banner, interstitial and rewarded display routines, and the listener operations.
#include "ads/AdToast.h"
#include "ads/NexadPolyadAds_Multiple.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

namespace rf {

// ---------------------------------------------------------------- start-up sequence

Routine NexadPolyadAds_Multiple::StartUpSequence() {
    // InitializeNexad does not wait for the network's completion, so this second gives it a head
    // start before the first request.
    co_await WaitForSecondsRealtime{1.f};
    // Both passes run inside this routine, so the interstitial pass starts in the
    // very frame the banner pass ends. They skip the guarded requests' checks.
    Log::Info("ad mediator: start-up banner pass");
    // Each Next() does one step of the pass and returns the seconds to wait before the following
    // one; an empty result ends the loop. A returned 2, for example, means two real seconds pass
    // before Next() is called again.
    for (NexadRequestPass pass = Pass(NexadRequestPass::Placement::Banner); auto w = pass.Next();)
        co_await WaitForSecondsRealtime{*w};
    Log::Info("ad mediator: start-up interstitial pass");
    for (NexadRequestPass pass = Pass(NexadRequestPass::Placement::Interstitial); auto w = pass.Next();)
        co_await WaitForSecondsRealtime{*w};
    // Goes through the guarded request, so the rewarded pass runs as a coroutine of its own and is
    // dropped if one is already running.
    RequestingNexadRewarded();
    co_await WaitForFixedUpdate{};
}

// ---------------------------------------------------------------- banners

void NexadPolyadAds_Multiple::CallNexadBanner() {
    if (!AdsConnected()) return;
    if (!isNexadInitialized) InitializeNexad();
    StartCoroutine(BannerDisplay());
}

// Tries the records in order and stops at the first one whose handler reports a load after the
// wait. Each record that has a view costs initDelay plus one second: with initDelay 2 and only the
// second of three loaded, the search ends after about six seconds.
Routine NexadPolyadAds_Multiple::BannerDisplay() {
    bool iscalled = false;
    size_t last = 0;
    bool found = false;
    // Counted so that the closing log can tell views that do not exist yet from views that had no
    // ad ready.
    int withoutView = 0;
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        last = i;
        // A record whose view the start-up sequence has not made yet (a banner asked
        // for right after a cold start) is passed over at once.
        if (!records[i].bannerView) {
            ++withoutView;
            TestToast(fmt::format("{} / Banner available checking next :False", i));
            continue;
        }
        // Copied out of the record, not bound by reference, because the list may change during the
        // wait below.
        const auto handler = records[i].bannerCallBacksHandler;
        if (!handler->isBannerLoaded) {
            // Only a record without a loaded banner is asked to load; the default request stands
            // in when the record has none of its own.
            records[i].bannerView->LoadAd(records[i].request.value_or(nexad::AdRequest::Default()));
            iscalled = true;
        }
        co_await WaitForSecondsRealtime{nexadAds.bannerAds.initDelay + 1.f};
        // The list may have shrunk while the routine was waiting, so the index is tested again
        // before the record is read.
        if (i >= records.size()) break;
        if (handler->isBannerLoaded) {
            handler->isBannerLoaded = false;  // the next request loads it again: a refresh
            TestToast(fmt::format("{}Banner Called as {} at :{}", i, AdsFlag(iscalled),
                                  Name(records[i].adPriceType)));
            found = true;
            break;
        }
        TestToast(fmt::format("{} / Banner available checking next :{}", i,
                              AdsFlag(handler->isBannerLoaded)));
    }
    // The bounds test covers a list that shrank during the wait and an empty one, where last and
    // the size are both 0.
    const bool opened = last < records.size() && records[last].bannerCallBacksHandler->isBannerOpened;
    if (found)
        Log::Info("ad mediator: banner {} shown", last);
    else if (withoutView == static_cast<int>(records.size()) && withoutView > 0)
        Log::Info("ad mediator: no banner yet: the start-up sequence has not made the views");
    else
        Log::Info("ad mediator: banner display found none ready");
    TestToast(fmt::format("Banner load Call {} checking at {} resulted as :{}", AdsFlag(iscalled), last,
                          AdsFlag(opened)));
}

// Hides every open banner but keeps its view, so BannerDisplay can use the record again. Clearing
// the opened flag makes a repeated call pass over it.
void NexadPolyadAds_Multiple::HideBannerAdNexad() {
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.bannerView || !r.bannerCallBacksHandler->isBannerOpened) continue;
        r.bannerCallBacksHandler->isBannerOpened = false;
        r.bannerView->Hide();
        TestToast(fmt::format("Banner ad detroying at :{} / {}", i, Name(r.adPriceType)));
    }
}

void NexadPolyadAds_Multiple::DestroyBannerAdNexad() {
    auto& records = nexadAds.bannerAds.bannerIds;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.bannerView || !r.bannerCallBacksHandler->isBannerOpened) continue;
        r.bannerCallBacksHandler->isBannerOpened = false;
        r.bannerView->Destroy();
        TestToast(fmt::format("Banner ad detroying at :{} / {}", i, Name(r.adPriceType)));
        // Stops after one banner, unlike the hide above. If records 0 and 2 are open, the first
        // call destroys 0 and a second call destroys 2.
        return;
    }
}

// ---------------------------------------------------------------- interstitials

bool NexadPolyadAds_Multiple::isNexadInterstitialAvailable() const {
    // All three conditions are needed: the flag records that a load was reported, but the ad may
    // be missing or no longer loaded by the time it is wanted.
    for (const auto& r : nexadAds.interStitialAds.interstitialIds)
        if (r.interstialCallBacksHandler->isInterstitialLoaded && r.interstitial &&
            r.interstitial->IsLoaded())
            return true;
    return false;
}

void NexadPolyadAds_Multiple::CallNexadInterstitial() {
    if (!AdsConnected()) {
        TestToast("Returning due to less requireent");
        return;
    }
    if (!isNexadInitialized) InitializeNexad();
    TestToast("Calling interstitial...");
    StartCoroutine(InterstitialDisplay());
}

// Shows the first ready ad in list order. A record whose flag is unset costs one frame, so if only
// the third is ready it is shown two frames after the start.
Routine NexadPolyadAds_Multiple::InterstitialDisplay() {
    auto& records = nexadAds.interStitialAds.interstitialIds;
    bool shown = false;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.interstialCallBacksHandler->isInterstitialLoaded) {
            TestToast(fmt::format("{}interStitialAds ad checking next :", i));
            // The record reference is not used after this wait; the next turn fetches a new one
            // from the list.
            co_await NextFrame{};
            continue;
        }
        if (r.interstitial && r.interstitial->IsLoaded()) {
            r.interstitial->Show();
            // Cleared once the ad is used, so the next search does not pick this record until its
            // handler reports another load.
            r.interstialCallBacksHandler->isInterstitialLoaded = false;
            TestToast(fmt::format("{}interStitialAds displaying as :{}", i, Name(r.adPriceType)));
            shown = true;
            break;
        }
        // Flag set but the ad no longer loaded: passed over without a frame's wait.
    }
    Log::Info("ad mediator: interstitial display {}", shown ? "showed an ad" : "found none ready");
    // Reached whether or not an ad was shown, so each display is followed by a request for new
    // ones, unless a pass is already running.
    RequestingNexadInterstitial();
}

// ---------------------------------------------------------------- rewarded videos

bool NexadPolyadAds_Multiple::isNexadRewardedVideoAvailable() const {
    // Same three-part test as for interstitials. CallNexad_Polyad_RewardeVideo relies on it to
    // choose the network before any routine starts.
    for (const auto& r : nexadAds.rewardedVideoAds.rewardedIds)
        if (r.rewardedCallBacksHandler->isRewardedAdLoaded && r.rewardBasedVideo &&
            r.rewardBasedVideo->IsLoaded())
            return true;
    return false;
}

void NexadPolyadAds_Multiple::CallNexadRewardedVideo() {
    if (!AdsConnected()) {
        TestToast("Returning due to less requireent");
        return;
    }
    if (!isNexadInitialized) InitializeNexad();
    StartCoroutine(RewardedDisplay());
}

// Searches as InterstitialDisplay does, but returns as soon as a video is shown, so the request at
// the end is made only when none was ready.
Routine NexadPolyadAds_Multiple::RewardedDisplay() {
    auto& records = nexadAds.rewardedVideoAds.rewardedIds;
    for (size_t i = 0; i < records.size(); ++i) {
        auto& r = records[i];
        if (!r.rewardedCallBacksHandler->isRewardedAdLoaded) {
            TestToast(fmt::format("{} Rewarded ad checking next :", i));
            co_await NextFrame{};
            continue;
        }
        if (r.rewardBasedVideo && r.rewardBasedVideo->IsLoaded()) {
            r.rewardBasedVideo->Show();
            r.rewardedCallBacksHandler->isRewardedAdLoaded = false;
            TestToast(fmt::format("{} Rewarded loaded as :{}", i, Name(r.adPriceType)));
            Log::Info("ad mediator: rewarded video shown");
            co_return;
        }
    }
    Log::Info("ad mediator: rewarded display found none ready");
    RequestingNexadRewarded();
}

// ---------------------------------------------------------------- second network

void NexadPolyadAds_Multiple::CallLoadAdsPolyad() {
    if (!AdsConnected()) return;
    // An active object spreads the loads over time through a coroutine; an inactive one makes both
    // requests at once, without a routine.
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(LoadPolyadAdsLater());
    } else {
        LoadPolyadInterstitial();
        LoadPolyadRewrdedVideo();
    }
}

// The interstitial is requested after one second and the rewarded video after two. Each load
// method tests the connection and its loaded flag again at that time.
Routine NexadPolyadAds_Multiple::LoadPolyadAdsLater() {
    co_await WaitForSecondsRealtime{1.f};
    LoadPolyadInterstitial();
    co_await WaitForSecondsRealtime{1.f};
    LoadPolyadRewrdedVideo();
}

void NexadPolyadAds_Multiple::LoadPolyadInterstitial() {
    // An ad that is loaded but not yet shown blocks further requests; the flag is cleared when it
    // is shown or when a load fails.
    if (!AdsConnected() || polyadAds.polyadInterstialLoaded) return;
    polyad::Load(polyadAds._interstitialIdPolyad, listener_);
    TestToast("Loading Ad: " + polyadAds._interstitialIdPolyad);
}

void NexadPolyadAds_Multiple::LoadPolyadRewrdedVideo() {
    if (!AdsConnected() || polyadAds.polyadRewardedLoaded) return;
    polyad::Load(polyadAds._rewardedIdPolyad, listener_);
    TestToast("Loading Ad: " + polyadAds._rewardedIdPolyad);
}

void NexadPolyadAds_Multiple::CallPolyadInterstitial() {
    if (!AdsConnected()) return;
    if (polyadAds.polyadInterstialLoaded) {
        TestToast("Interstitial ad function is called");
        // Must be cleared before the load call below, which would otherwise return early and leave
        // no ad on the way for the next request.
        polyadAds.polyadInterstialLoaded = false;
        polyad::Show(polyadAds._interstitialIdPolyad, listener_);
    }
    LoadPolyadInterstitial();
}

void NexadPolyadAds_Multiple::CallPolyadRewrdedVideo() {
    if (!AdsConnected()) return;
    if (polyadAds.polyadRewardedLoaded) {
        TestToast(" polyad RewardedVideo ad function is called");
        polyadAds.polyadRewardedLoaded = false;
        polyad::Show(polyadAds._rewardedIdPolyad, listener_);
    }
    // Runs even when nothing was shown, so a request that found no video still asks for one.
    LoadPolyadRewrdedVideo();
}

namespace {
// Containment, not equality: the network may report a longer placement id. An empty
// working id is contained in everything, so it never counts.
bool Names(const std::string& reported, const std::string& ours) {
    // The order of the arguments matters: a reported "video_b" matches our "video", but a reported
    // "video" does not match our "video_b".
    return !ours.empty() && reported.find(ours) != std::string::npos;
}
}  // namespace

// Only reports; InitializePolyad has already arranged the loads by the time this arrives.
void NexadPolyadAds_Multiple::OnInitializationComplete() {
    TestToast("Polyad Ads initialization complete");
}

void NexadPolyadAds_Multiple::OnInitializationFailed(polyad::InitializationError error,
                                                     const std::string& message) {
    // There is no retry here. The combined calls ask polyad::IsInitialized() each time and call
    // InitializePolyad again if it says no.
    Log::Warning("ad mediator: second network failed to initialise: {} - {}", polyad::Name(error), message);
    TestToast("Polyad Ads " + polyadAds.polyadGameId + " Initialization Failed : " +
              polyad::Name(error) + " - " + message + " ");
}

void NexadPolyadAds_Multiple::OnAdLoaded(const std::string& id) {
    if (Names(id, polyadAds._rewardedIdPolyad)) {
        // This flag makes the combined calls choose the second network, and it stops further loads
        // until the video is used.
        polyadAds.polyadRewardedLoaded = true;
        TestToast(std::string("polyadRewardedLoaded : ") + AdsFlag(true) + " With Id :" +
                  polyadAds._rewardedIdPolyad);
    }
    if (Names(id, polyadAds._interstitialIdPolyad)) {
        polyadAds.polyadInterstialLoaded = true;
        TestToast(std::string("polyadInterstialLoaded : ") + AdsFlag(true) + " With Id :" +
                  polyadAds._interstitialIdPolyad);
    }
}

void NexadPolyadAds_Multiple::OnAdFailedToLoad(const std::string& id, polyad::LoadError error,
                                               const std::string& message) {
    if (Names(id, polyadAds._rewardedIdPolyad)) {
        // With the flag down, the next load request goes through; none is made from here.
        polyadAds.polyadRewardedLoaded = false;
        TestToast("Polyad Ads Rewarded failed");
    }
    if (Names(id, polyadAds._interstitialIdPolyad)) {
        polyadAds.polyadInterstialLoaded = false;
        TestToast("Polyad Ads Interstitial failed");
    }
    TestToast("Error loading Ad Unit: " + id + " - " + polyad::Name(error) + " - " + message);
}

void NexadPolyadAds_Multiple::OnShowFailure(const std::string& id, polyad::ShowError error,
                                            const std::string& message) {
    // Nothing is undone here: the methods that call Show have already cleared the loaded flag and
    // asked for another ad.
    TestToast("Error showing Ad Unit " + id + ": " + polyad::Name(error) + " - " + message);
}

void NexadPolyadAds_Multiple::OnShowStart(const std::string& id) {
    // Rearms the once-only check for this show: the first completion sets the flag to true, and a
    // second one for the same show is ignored.
    completeCalledOnetime = false;
    TestToast(id + " ad showstart");
}

void NexadPolyadAds_Multiple::OnShowClick(const std::string& id) { TestToast(id + " ad show clicked"); }

void NexadPolyadAds_Multiple::OnShowComplete(const std::string& id, polyad::ShowCompletionState state) {
    TestToast("returning here complete");
    if (completeCalledOnetime) return;
    completeCalledOnetime = true;
    // A skipped video uses up the once-only flag and grants nothing.
    if (state != polyad::ShowCompletionState::Completed) return;
    // The grant requires the exact working id, not the containment that Names accepts for load
    // events. A completed interstitial takes the other branch and runs no reward action.
    if (!polyadAds._rewardedIdPolyad.empty() && id == polyadAds._rewardedIdPolyad) {
        TestToast("Polyad Ads Rewarded Ad Completed , Grant reward here");
        RewardedSuccessMethod();
    } else if (!polyadAds._interstitialIdPolyad.empty() && id == polyadAds._interstitialIdPolyad) {
        TestToast("Polyad Ads Interstitial Ad Completed in reward");
    }
}

}  // namespace rf
