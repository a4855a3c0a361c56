#pragma once

#include "ads/AdCallBacksHandlers.h"
#include "ads/AdsEnums.h"
#include "platform/ads/NexadSdk.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rf {

// The first network's ad unit records and placement groups, shared by the mediator
// and the second manager. A record's identifier is trimmed of blanks before use.

struct Dec_NexadBannerIds {
    std::string bannerId;
    AdsPriceType adPriceType = AdsPriceType::None;
    int adPosition = 1;  // banner position code: -1 custom, 0 top, 1 bottom, ... 6 centre
    std::shared_ptr<BannerCallBacksHandler> bannerCallBacksHandler =
        std::make_shared<BannerCallBacksHandler>();
    std::shared_ptr<nexad::BannerView> bannerView;  // none until the request pass makes it
    std::optional<nexad::AdRequest> request;
};

struct Dec_NexadInterstialIds {
    std::string interstialId;
    AdsPriceType adPriceType = AdsPriceType::None;
    std::shared_ptr<nexad::InterstitialAd> interstitial;  // replaced by each pass that loads it
    std::shared_ptr<InterstialCallBacksHandler> interstialCallBacksHandler =
        std::make_shared<InterstialCallBacksHandler>();
};

struct Dec_NexadRewardedIds {
    std::string rewardedId;
    AdsPriceType adPriceType = AdsPriceType::None;
    nexad::RewardedVideo* rewardBasedVideo = nullptr;  // the SDK's shared object, once prepared
    std::shared_ptr<RewardedCallBacksHandler> rewardedCallBacksHandler =
        std::make_shared<RewardedCallBacksHandler>();
};

struct NexadBannerIds {
    std::vector<Dec_NexadBannerIds> bannerIds;
    float initDelay = 2.f;
};

struct NexadInterstialIds {
    std::vector<Dec_NexadInterstialIds> interstitialIds;
    float initDelay = 2.f;
};

struct NexadRewardedIds {
    std::vector<Dec_NexadRewardedIds> rewardedIds;
    float initDelay = 2.f;
};

struct NexadAdsIds_Multiple {
    NexadBannerIds bannerAds;
    NexadInterstialIds interStitialAds;
    NexadRewardedIds rewardedVideoAds;
    bool isNexadInitialized = false;  // the second manager's own flag; the mediator keeps its own
    bool isBannersStillInitilizing = false;
    bool isInterstitiaStillInitilizing = false;
    bool isRewardedStillInitilizing = false;
};

struct PolyadAdsIds {
    std::string polyadGameId;
    std::string polyadInterstitial_Id_Android;
    std::string polyadRewarded_Id_Android;
    bool usePolyadAdsTestMode = false;
    std::string _interstitialIdPolyad;  // working copies, set when the network is initialised
    std::string _rewardedIdPolyad;
    bool polyadInterstialLoaded = false;
    bool polyadRewardedLoaded = false;
};

// The identifier without surrounding blanks.
std::string TrimmedId(const std::string& id);

}  // namespace rf
