/*
 * Requests a native ad in Start, keeps what the loader delivers and copies it into the panel's
 * widgets in Update. The load event and Update share adNative and nativeLoaded: the pointer holds
 * the ad, the flag says it has not been drawn yet. DestroyNativeAd puts placeholder content back,
 * and it can be bound by name together with OpenScene.
 */
#include "ads/NexadNativeAds.h"

#include "ads/NexadPolyadAds_Multiple.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace rf {

const OpTable* NexadNativeAds::Operations() const {
    static const OpTable table = OpTable::For<NexadNativeAds>()
                                     .Add("DestroyNativeAd", &NexadNativeAds::DestroyNativeAd)
                                     .Add("OpenScene", &NexadNativeAds::OpenScene);
    return &table;
}

void NexadNativeAds::Awake() {
    if (GameObject* panel = adNativePanel.Get()) panel->SetActive(false);
}

void NexadNativeAds::Start() {
    const NexadPolyadAds_Multiple* mediator = NexadPolyadAds_Multiple::instance.Get();
    // The mediator sets its flag when it requests initialisation, so this call is skipped even if
    // the network is still starting.
    if (!mediator || !mediator->isNexadInitialized) nexad::Initialize([] {});
    RequestNativeAd();
}

void NexadNativeAds::RequestNativeAd() {
    loader_ = nexad::AdLoader::Create(idNative);
    loader_->OnNativeAdLoaded.Subscribe(Handle(), [this](const std::shared_ptr<nexad::NativeAd>& ad) {
        HandleOnUnifiedNativeAdLoaded(ad);
    });
    // Loading comes after the subscription, so an answer that arrives at once still finds its
    // handler.
    loader_->LoadAd(AdRequestBuild());
}

void NexadNativeAds::HandleOnUnifiedNativeAdLoaded(const std::shared_ptr<nexad::NativeAd>& ad) {
    adNative = ad;
    nativeLoaded = true;
}

void NexadNativeAds::Update() {
    if (!nativeLoaded || !adNative) return;
    // Cleared before the fill, so later frames return at the test above until another ad is
    // delivered.
    nativeLoaded = false;
    nexad::NativeAd& ad = *adNative;
    if (RawImage* icon = adIcon.Get()) icon->texture = ad.GetIconTexture();
    if (RawImage* choices = adChoices.Get()) choices->texture = ad.GetAdChoicesLogoTexture();
    if (Text* headline = adHeadline.Get()) headline->text = ad.GetHeadlineText();
    if (Text* advertiser = adAdvertiser.Get()) advertiser->text = ad.GetAdvertiserText();
    if (Text* action = adCallToAction.Get()) action->text = ad.GetCallToActionText();
    auto objectOf = [](Component* c) { return c ? &c->gameObject() : nullptr; };
    ad.RegisterIconImageGameObject(objectOf(adIcon.Get()));
    ad.RegisterAdChoicesLogoGameObject(objectOf(adChoices.Get()));
    ad.RegisterHeadlineTextGameObject(objectOf(adHeadline.Get()));
    ad.RegisterCallToActionGameObject(objectOf(adCallToAction.Get()));
    ad.RegisterAdvertiserTextGameObject(objectOf(adAdvertiser.Get()));
    // Activated last, so the first ad appears with its content already in place.
    if (GameObject* panel = adNativePanel.Get()) panel->SetActive(true);
}

// Changes only the widgets: an ad that was delivered but not yet drawn still replaces these
// placeholders at the next Update.
void NexadNativeAds::DestroyNativeAd() {
    if (RawImage* icon = adIcon.Get()) icon->texture.clear();
    if (RawImage* choices = adChoices.Get()) choices->texture.clear();
    if (Text* headline = adHeadline.Get()) headline->text = "Headline";
    if (Text* advertiser = adAdvertiser.Get()) advertiser->text = "Advertiser here";
    if (Text* action = adCallToAction.Get()) action->text = "Click Event";
}

void NexadNativeAds::OpenScene(int sceneIndex) { SceneManager::LoadScene(sceneIndex); }

}  // namespace rf
