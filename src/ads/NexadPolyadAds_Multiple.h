#pragma once

#include "ads/AdRequests.h"
#include "ads/AdsEnums.h"
#include "ads/NexadAdsIds.h"
#include "ads/NexadRequestPass.h"
#include "platform/ads/PolyadSdk.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace rf {

// The ad mediator: drives both ad networks for the whole game. It initialises them,
// passes the player's privacy choice to the second network, pre-loads the first
// network's ad units of each placement best first, `initDelay` apart, shows a banner,
// and shows an interstitial or a rewarded video with a fall-back from one network to
// the other. A watched rewarded video runs the pending `rewardedSuccess` action that
// the offer installed; the offer clears it, which is what makes one video one grant.
//
// Every operation may be called in any state (no connection, nothing initialised,
// nothing loaded) and returns at once; every wait counts real time, so ads load and
// show while the game is paused. All of it runs on the main thread: both networks'
// events are handed over before a handler runs. The mediator registers itself as the
// game's advertising service while it is `instance`, and with `dontDestroyOnload` it
// survives scene loads.
class NexadPolyadAds_Multiple : public Behaviour, public AdService {
public:
    static inline Ref<NexadPolyadAds_Multiple> instance;

    InitializeAdSOn polyadInitOn = InitializeAdSOn::Awake;
    InitializeAdSOn nexadInitOn = InitializeAdSOn::Start;
    bool dontDestroyOnload = true;
    bool AcceptGDPR_CCPA_Polyad = true;
    bool useToastTestMode = false;
    PolyadAdsIds polyadAds;
    NexadAdsIds_Multiple nexadAds;
    std::function<void()> rewardedSuccess;  // the pending success action, owned by its caller
    bool isNexadInitialized = false;
    bool completeCalledOnetime = false;

    NexadPolyadAds_Multiple();
    ~NexadPolyadAds_Multiple() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The game's requests (AdService).
    void CallNexad_Polyad_Interstitial() override;
    void CallNexadBanner() override;

    void CallPolyad_Nexad_Interstitial();
    void HideBannerAdNexad();
    void DestroyBannerAdNexad();
    void CallNexad_Polyad_RewardeVideo();
    void CallPolyad_Nexad_RewardeVideo();
    bool isNexad_Polyad_RewardedVideoAvailable() const;
    bool isPolyad_Nexad_RewardedVideoAvailable() const;
    void RequestingNexadRewarded();
    void LoadPolyadRewrdedVideo();

    void AcceptGDPR();
    void AcceptCCPA();
    bool IsAdsAccepted() const;
    bool IsInternetAvailabel() const;
    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneIndex);

    // The operations offered for binding to buttons by name.
    const OpTable* Operations() const override;

    // Inside the mediator, public as the game's other components reach them.
    void InitializeNexad();
    void InitializePolyad();
    void InitPolyadId();
    void SubsCribeAllClasses();
    void RequestingBanner();
    void RequestingNexadInterstitial();
    void CallNexadInterstitial();
    bool isNexadInterstitialAvailable() const;
    void CallNexadRewardedVideo();
    bool isNexadRewardedVideoAvailable() const;
    void HandleRewardBasedVideoRewarded(const nexad::Reward& reward);
    void RewardedSuccessMethod();
    void CallLoadAdsPolyad();
    void LoadPolyadInterstitial();
    void CallPolyadInterstitial();
    void CallPolyadRewrdedVideo();

    // The second network's listener operations, in the network's order.
    void OnInitializationComplete();
    void OnInitializationFailed(polyad::InitializationError error, const std::string& message);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, polyad::LoadError error,
                          const std::string& message);
    void OnShowFailure(const std::string& placementId, polyad::ShowError error,
                       const std::string& message);
    void OnShowStart(const std::string& placementId);
    void OnShowClick(const std::string& placementId);
    void OnShowComplete(const std::string& placementId, polyad::ShowCompletionState state);

private:
    class Listener;

    void InitMoment(InitializeAdSOn moment);
    void TestToast(const std::string& text, bool isLong = false) const;
    NexadRequestPass Pass(NexadRequestPass::Placement placement);
    Routine StartUpSequence();
    Routine BannerDisplay();
    Routine InterstitialDisplay();
    Routine RewardedDisplay();
    Routine LoadPolyadAdsLater();

    std::shared_ptr<polyad::Listener> listener_;
};

}  // namespace rf
