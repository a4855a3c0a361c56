#pragma once

#include "platform/ads/NexadSdk.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace rf {

class GameObject;
class RawImage;
class Text;

// Fills a native-ad panel (icon, AdChoices logo, headline, call to action,
// advertiser) from one native ad unit and shows the panel once an ad has arrived.
// The ad event only stores the ad; the panel is filled and its parts registered in
// the next frame's update, so two events before a frame show the later ad, once.
class NexadNativeAds : public Behaviour {
public:
    std::shared_ptr<nexad::NativeAd> adNative;
    bool nativeLoaded = false;
    std::string idNative;
    Ref<GameObject> adNativePanel;
    Ref<RawImage> adIcon;
    Ref<RawImage> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;

    void Awake() override;
    void Start() override;
    void Update() override;

    void RequestNativeAd();
    void HandleOnUnifiedNativeAdLoaded(const std::shared_ptr<nexad::NativeAd>& ad);
    nexad::AdRequest AdRequestBuild() const { return nexad::AdRequest::Default(); }
    void DestroyNativeAd();
    void OpenScene(int sceneIndex);

    const OpTable* Operations() const override;

private:
    std::shared_ptr<nexad::AdLoader> loader_;
};

}  // namespace rf
