/*
 * Builds the advertising objects of a scene: the mediator, the button that offers coins for a
 * video, and the banner strip. The mediator is filled by copying the checked settings field by
 * field, with one entry per ad unit in the order of the file. The button and the strip do not read
 * those settings; they are put together from fixed sizes, texts and amounts, and each gets a
 * component that is handed the object it works on.
 */
#include "scenes/AdsParts.h"

#include "ads/NexadPolyadAds_Multiple.h"
#include "ads/WatchVideoHelper.h"
#include "effects/BannerStrip.h"
#include "effects/LockedButtonHint.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/AdsContent.h"
#include "scenes/SceneKit.h"

namespace rf {

NexadPolyadAds_Multiple& BuildAdMediator(const AdsContent& content) {
    // The simulated networks get their settings before a mediator exists that could use them.
    AdNetworks::Current().ConfigureSimulated(content.nexadNetwork, content.polyadNetwork);
    GameObject& object = GameObject::Create("NexadPolyadAds_Multiple");
    auto& m = object.AddComponent<NexadPolyadAds_Multiple>();
    m.nexadInitOn = content.nexadInitOn;
    m.polyadInitOn = content.polyadInitOn;
    m.dontDestroyOnload = content.dontDestroyOnload;
    m.AcceptGDPR_CCPA_Polyad = content.AcceptGDPR_CCPA_Polyad;
    m.useToastTestMode = content.useToastTestMode;

    m.polyadAds.polyadGameId = content.polyadGameId;
    m.polyadAds.polyadInterstitial_Id_Android = content.polyadInterstitialId;
    m.polyadAds.polyadRewarded_Id_Android = content.polyadRewardedId;
    m.polyadAds.usePolyadAdsTestMode = content.polyadTestMode;

    const bool handlerToasts = content.handlerToastTestMode;
    m.nexadAds.bannerAds.initDelay = content.banners.initDelay;
    // The reference is used only within its own pass, as the next emplace_back may move the
    // entries. A new entry has to arrive with its callback handler in place, because the handler
    // is written through at once.
    for (const AdUnitEntry& unit : content.banners.ids) {
        Dec_NexadBannerIds& r = m.nexadAds.bannerAds.bannerIds.emplace_back();
        r.bannerId = unit.id;
        r.adPriceType = unit.price;
        r.adPosition = unit.position;
        r.bannerCallBacksHandler->useToastTestMode = handlerToasts;
    }
    m.nexadAds.interStitialAds.initDelay = content.interstitials.initDelay;
    // Interstitial and rewarded units carry no position; only banners do.
    for (const AdUnitEntry& unit : content.interstitials.ids) {
        Dec_NexadInterstialIds& r = m.nexadAds.interStitialAds.interstitialIds.emplace_back();
        r.interstialId = unit.id;
        r.adPriceType = unit.price;
        r.interstialCallBacksHandler->useToastTestMode = handlerToasts;
    }
    m.nexadAds.rewardedVideoAds.initDelay = content.rewarded.initDelay;
    for (const AdUnitEntry& unit : content.rewarded.ids) {
        Dec_NexadRewardedIds& r = m.nexadAds.rewardedVideoAds.rewardedIds.emplace_back();
        r.rewardedId = unit.id;
        r.adPriceType = unit.price;
        r.rewardedCallBacksHandler->useToastTestMode = handlerToasts;
    }
    return m;
}

// Loads the settings afresh on each call, so a changed file takes effect the next time a mediator
// is built.
NexadPolyadAds_Multiple& BuildAdMediator() { return BuildAdMediator(AdsContent::Load()); }

WatchVideoHelper& BuildWatchVideoButton(Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size) {
    // The button's own action is empty; the offer below receives the button instead. The "+500" is
    // plain text and must be changed together with `coins`.
    Button& button = SceneKit::MakeButton("WatchVideoButton", parent, anchor, position, size,
                                          "Watch video +500", [] {},
                                          glm::vec4(0.85f, 0.55f, 0.1f, 1.f));
    // Locked while no video is ready: a press says so.
    button.gameObject().AddComponent<LockedButtonHint>().message = "No video is ready yet. Try again in a moment.";
    auto& offer = button.gameObject().AddComponent<WatchVideoHelper>();
    offer.watchVideoBtn = &button;
    offer.giveCoin = true;
    offer.coins = 500;
    // The operation is bound by its name as text, so renaming `giveRewards` means changing this
    // string too. The assignment replaces the whole list of operations.
    offer.onRewardedSuccess.onActionComplete =
        std::vector<BoundOperation>{{Ref<Component>(&offer), "giveRewards", {}}};
    return offer;
}

void BuildBannerStrip(Transform& canvas) {
    GameObject& holder = SceneKit::Stretch("BannerAd", canvas);
    Image& strip = SceneKit::Panel("BannerStrip", holder.transform(), {0.5f, 0.f}, {0, 8}, {320, 50},
                                   glm::vec4(0.95f, 0.95f, 0.97f, 0.95f));
    // Lets presses through to whatever lies under the strip.
    strip.raycastTarget = false;
    // The label leaves a margin of 5 at each side and 3 above and below: (320 - 310) / 2 and (50 -
    // 44) / 2.
    SceneKit::Label("BannerText", strip.transform(), {0.5f, 0.5f}, {0, 0}, {310, 44}, "AD", 22,
                    glm::vec4(0.2f, 0.2f, 0.25f, 1.f));
    // Hidden from the start, until a banner is shown. The component sits on the holder, which
    // stays active, so switching the strip off does not switch off the component that controls it.
    strip.gameObject().SetActive(false);
    holder.AddComponent<BannerStrip>().strip = &strip.gameObject();
}

}  // namespace rf
