#pragma once

#include "ads/AdsEnums.h"
#include "ads/NexadAdsIds.h"
#include "ads/NexadRequestPass.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace rf {

// A manager of the first network alone, beside the mediator: the same three
// placements, request passes and display routines, with its own timings and log
// lines and no reward delivery (a video it shows grants nothing). Nothing in the game
// calls it; it acts only where a scene holds it. Its `nexadAds.isNexadInitialized` is
// its own initialised flag.
class NexadAdsMultiple : public Behaviour {
public:
    static inline Ref<NexadAdsMultiple> instance;

    InitializeAdSOn nexadInitizeAt = InitializeAdSOn::Start;
    bool dontDestroyOnload = true;
    NexadAdsIds_Multiple nexadAds;
    bool useToastTestMode = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void InitializeNexad();
    void SubsCribeAllClasses();
    void RequestingBanner();
    void LoadBannerAdNexad();
    void HideBannerAdNexad();
    void DestroyBannerAdNexad();
    void RequestingNexadInterstitial();
    void CallNexadInterstitial();
    void RequestingNexadRewarded();
    void CallNexadRewardedVideo();
    void HandleRewardBasedVideoRewarded(const nexad::Reward& reward);
    nexad::AdRequest BUlidAdsRequest() const { return nexad::AdRequest::Default(); }
    bool IsAndroidIdsareNull() const { return true; }
    bool IsInternetAvailabel() const;
    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneNum);

private:
    void TestToast(const std::string& text, bool isLong = false) const;
    NexadRequestPass Pass(NexadRequestPass::Placement placement);
    void InitAt(InitializeAdSOn moment);
    Routine StartUpSequence();
    Routine BannerDisplay();
    Routine InterstitialDisplay();
    Routine RewardedDisplay();

};

}  // namespace rf
