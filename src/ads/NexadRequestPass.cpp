/*
 * Requests ads for the units of one placement by turning a loop into a resumable step function.
 * Run owns the pass and sleeps for whatever Next returns; Next moves a cursor over the records,
 * asks IsReady whether to skip one, and otherwise lets Prepare build the ad object and hook up its
 * callbacks. The small switch helpers hide which of the three record lists is in use, so Next
 * holds no placement-specific steps. Records and busy flags live in the object behind ads_, which
 * must therefore outlive the pass.
 */
#include "ads/NexadRequestPass.h"

#include "ads/AdToast.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

namespace rf {

NexadRequestPass::NexadRequestPass(NexadAdsIds_Multiple& ads, Placement placement, Settings settings)
    : ads_(&ads), placement_(placement), settings_(std::move(settings)) {}

// The pass is taken by value so that the coroutine holds it across its waits; a reference could
// dangle once the caller has returned. The loop ends on the empty optional, not on a wait of zero:
// a delay of 0 s still counts as a step.
Routine NexadRequestPass::Run(NexadRequestPass pass) {
    while (auto wait = pass.Next()) co_await WaitForSecondsRealtime{*wait};
}

// Returns a reference so that Next can raise and clear the flag through the same function.
// Rewarded leaves the switch and is answered by the last return, as in the helpers below.
bool& NexadRequestPass::Busy() {
    switch (placement_) {
        case Placement::Banner: return ads_->isBannersStillInitilizing;
        case Placement::Interstitial: return ads_->isInterstitiaStillInitilizing;
        case Placement::Rewarded: break;
    }
    return ads_->isRewardedStillInitilizing;
}

float NexadRequestPass::Delay() const {
    switch (placement_) {
        case Placement::Banner: return ads_->bannerAds.initDelay;
        case Placement::Interstitial: return ads_->interStitialAds.initDelay;
        case Placement::Rewarded: break;
    }
    return ads_->rewardedVideoAds.initDelay;
}

// Next asks for this again before each record, so a list that changes length during a wait also
// changes where the pass ends.
size_t NexadRequestPass::Count() const {
    switch (placement_) {
        case Placement::Banner: return ads_->bannerAds.bannerIds.size();
        case Placement::Interstitial: return ads_->interStitialAds.interstitialIds.size();
        case Placement::Rewarded: break;
    }
    return ads_->rewardedVideoAds.rewardedIds.size();
}

// Needs i below Count(), and a handler in the record: the pointer is dereferenced without a check.
bool NexadRequestPass::IsReady(size_t i) const {
    switch (placement_) {
        case Placement::Banner: {
            const auto& h = *ads_->bannerAds.bannerIds[i].bannerCallBacksHandler;
            // With loaded false and opened true, the first manager skips the banner, while the
            // second manager prepares it again.
            return h.isBannerLoaded || (!settings_.secondManager && h.isBannerOpened);
        }
        case Placement::Interstitial:
            return ads_->interStitialAds.interstitialIds[i].interstialCallBacksHandler->isInterstitialLoaded;
        case Placement::Rewarded: break;
    }
    return ads_->rewardedVideoAds.rewardedIds[i].rewardedCallBacksHandler->isRewardedAdLoaded;
}

void NexadRequestPass::SkipToast(size_t i) const {
    if (!settings_.useToastTestMode) return;
    AdsPriceType price = AdsPriceType::None;
    switch (placement_) {
        case Placement::Banner: price = ads_->bannerAds.bannerIds[i].adPriceType; break;
        case Placement::Interstitial: price = ads_->interStitialAds.interstitialIds[i].adPriceType; break;
        case Placement::Rewarded: price = ads_->rewardedVideoAds.rewardedIds[i].adPriceType; break;
    }
    if (settings_.secondManager || placement_ == Placement::Banner)
        AdsToast(fmt::format("Banneris of price {} is already loaded ", Name(price)));
    else if (placement_ == Placement::Interstitial)
        AdsToast(fmt::format("interStitialAds of price {} is already loaded oniteration : {} ",
                             Name(price), i));
    else
        AdsToast(fmt::format("RewardedAdLoaded of price {} is already loaded ", Name(price)));
}

// Leaves record i holding its ad object, with the record's own handler subscribed to the events.
void NexadRequestPass::Prepare(size_t i) {
    const ObjectHandle owner = settings_.owner;
    switch (placement_) {
        case Placement::Banner: {
            Dec_NexadBannerIds& record = ads_->bannerAds.bannerIds[i];
            auto view = nexad::BannerView::Create(TrimmedId(record.bannerId), nexad::AdSize::Banner(),
                                                  static_cast<nexad::AdPosition>(record.adPosition));
            // The handler goes to Subscribe as the owner, while the lambdas capture only the raw
            // pointer and so add no ownership of their own.
            std::shared_ptr<BannerCallBacksHandler> h = record.bannerCallBacksHandler;
            BannerCallBacksHandler* raw = h.get();
            view->OnAdLoaded.Subscribe(h, [raw] { raw->HandleOnAdLoaded(); });
            view->OnAdFailedToLoad.Subscribe(
                h, [raw](const nexad::AdFailure& f) { raw->HandleOnAdFailedToLoad(f); });
            view->OnAdOpening.Subscribe(h, [raw] { raw->HandleOnAdOpened(); });
            view->OnAdClosed.Subscribe(h, [raw] { raw->HandleOnAdClosed(); });
            view->OnAdLeavingApplication.Subscribe(h, [raw] { raw->HandleOnAdLeavingApplication(); });
            // The view is stored together with its request; this branch calls no LoadAd, unlike
            // the other two.
            record.bannerView = std::move(view);
            record.request = nexad::AdRequest::Default();
            break;
        }
        case Placement::Interstitial: {
            Dec_NexadInterstialIds& record = ads_->interStitialAds.interstitialIds[i];
            auto ad = nexad::InterstitialAd::Create(TrimmedId(record.interstialId));
            std::shared_ptr<InterstialCallBacksHandler> h = record.interstialCallBacksHandler;
            InterstialCallBacksHandler* raw = h.get();
            ad->OnAdLoaded.Subscribe(h, [raw] { raw->HandleOnInterstitialLoaded(); });
            ad->OnAdFailedToLoad.Subscribe(
                h, [raw](const nexad::AdFailure& f) { raw->HandleOnInterstitialFailedToLoad(f); });
            ad->OnAdOpening.Subscribe(h, [raw] { raw->HandleOnInterstitialOpened(); });
            ad->OnAdClosed.Subscribe(h, [raw] { raw->HandleOnInterstitialClosed(); });
            ad->OnAdLeavingApplication.Subscribe(h, [raw] { raw->HandleOnInterstitialLeftApplication(); });
            record.interstitial = ad;
            // The load comes last, after subscribing and storing, so that an early event finds its
            // handler and its record in place.
            ad->LoadAd(nexad::AdRequest::Default());
            break;
        }
        case Placement::Rewarded: {
            Dec_NexadRewardedIds& record = ads_->rewardedVideoAds.rewardedIds[i];
            nexad::RewardedVideo& video = nexad::RewardedVideo::Instance();
            record.rewardBasedVideo = &video;
            // Subscriptions to the shared object pile up with every preparation and are
            // never removed: one event of it reaches every handler subscribed so far.
            std::shared_ptr<RewardedCallBacksHandler> h = record.rewardedCallBacksHandler;
            RewardedCallBacksHandler* raw = h.get();
            video.OnAdLoaded.Subscribe(h, [raw] { raw->HandleRewardBasedVideoLoaded(); });
            video.OnAdFailedToLoad.Subscribe(
                h, [raw](const nexad::AdFailure& f) { raw->HandleRewardBasedVideoFailedToLoad(f); });
            video.OnAdOpening.Subscribe(h, [raw] { raw->HandleRewardBasedVideoOpened(); });
            video.OnAdStarted.Subscribe(h, [raw] { raw->HandleRewardBasedVideoStarted(); });
            video.OnAdClosed.Subscribe(h, [raw] { raw->HandleRewardBasedVideoClosed(); });
            video.OnAdLeavingApplication.Subscribe(h, [raw] { raw->HandleRewardBasedVideoLeftApplication(); });
            // Both conditions are judged at the moment of preparation: without a callback, or with
            // the owner already gone, the reward event gets no subscription from this step.
            if (settings_.onRewarded && HandleTable::Alive(owner))
                video.OnAdRewarded.Subscribe(owner, settings_.onRewarded);
            video.LoadAd(nexad::AdRequest::Default(), TrimmedId(record.rewardedId));
            break;
        }
    }
}

// Example with an initDelay of 2 and three units, the second one ready: the calls return 2 (flag
// raised), 2 (unit 0 prepared), 2 (unit 1 skipped, unit 2 prepared), then none. That is 6 s of
// waiting, with 2 requested and 1 ready.
std::optional<float> NexadRequestPass::Next() {
    if (!begun_) {
        begun_ = true;
        Busy() = true;
        return Delay();
    }
    while (next_ < Count()) {
        // The cursor moves before the record is handled, so the next call resumes behind it
        // whichever branch is taken.
        const size_t i = next_++;
        if (IsReady(i)) {
            SkipToast(i);
            ++ready_;
            continue;
        }
        Prepare(i);
        ++requested_;
        return Delay();
    }
    // An empty list gets here too, on the second call, so the flag is still raised for one delay
    // and then cleared.
    Busy() = false;
    // Indexed by the value of Placement, so the order must match the enum.
    static const char* const names[] = {"banner", "interstitial", "rewarded"};
    Log::Info("{} pass ended: {} unit(s) requested, {} ready already",
              names[static_cast<int>(placement_)], requested_, ready_);
    return std::nullopt;
}

}  // namespace rf
