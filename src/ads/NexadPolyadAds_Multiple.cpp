/*
 * Decides when each ad network is initialised, which one answers a combined request and where a
 * finished rewarded video ends up. Awake, OnEnable and Start compare their own moment with two
 * settings and initialise the matching network; the combined calls initialise whatever is still
 * missing. Initialising the first network launches the coroutine that requests its ad units, while
 * initialising the second fills its working ids and schedules its loads. The loaded flags inside
 * nexadAds and polyadAds steer the choice between networks, and rewards from both meet in
 * RewardedSuccessMethod.
 */
#include "ads/NexadPolyadAds_Multiple.h"

#include "ads/AdToast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

namespace rf {

// The mediator as the second network's listener. The network holds it weakly, so
// an answer that arrives after the mediator has gone reaches nothing.
class NexadPolyadAds_Multiple::Listener final : public polyad::Listener {
public:
    explicit Listener(NexadPolyadAds_Multiple& owner) : owner_(owner) {}
    void OnInitializationComplete() override { owner_.OnInitializationComplete(); }
    void OnInitializationFailed(polyad::InitializationError e, const std::string& m) override {
        owner_.OnInitializationFailed(e, m);
    }
    void OnAdLoaded(const std::string& id) override { owner_.OnAdLoaded(id); }
    void OnAdFailedToLoad(const std::string& id, polyad::LoadError e, const std::string& m) override {
        owner_.OnAdFailedToLoad(id, e, m);
    }
    void OnShowFailure(const std::string& id, polyad::ShowError e, const std::string& m) override {
        owner_.OnShowFailure(id, e, m);
    }
    void OnShowStart(const std::string& id) override { owner_.OnShowStart(id); }
    void OnShowClick(const std::string& id) override { owner_.OnShowClick(id); }
    void OnShowComplete(const std::string& id, polyad::ShowCompletionState s) override {
        owner_.OnShowComplete(id, s);
    }

private:
    NexadPolyadAds_Multiple& owner_;
};

// Made once here, so the same listener object goes to every later Initialize, Load and Show of the
// second network.
NexadPolyadAds_Multiple::NexadPolyadAds_Multiple() : listener_(std::make_shared<Listener>(*this)) {}

NexadPolyadAds_Multiple::~NexadPolyadAds_Multiple() = default;

const OpTable* NexadPolyadAds_Multiple::Operations() const {
    using M = NexadPolyadAds_Multiple;
    // LoadScene is overloaded, so the cast picks the int version; without it the member's address
    // would be ambiguous.
    static const OpTable table =
        OpTable::For<M>()
            .Add("CallNexad_Polyad_Interstitial", &M::CallNexad_Polyad_Interstitial)
            .Add("CallPolyad_Nexad_Interstitial", &M::CallPolyad_Nexad_Interstitial)
            .Add("CallNexadBanner", &M::CallNexadBanner)
            .Add("HideBannerAdNexad", &M::HideBannerAdNexad)
            .Add("DestroyBannerAdNexad", &M::DestroyBannerAdNexad)
            .Add("CallNexad_Polyad_RewardeVideo", &M::CallNexad_Polyad_RewardeVideo)
            .Add("CallPolyad_Nexad_RewardeVideo", &M::CallPolyad_Nexad_RewardeVideo)
            .Add("AcceptGDPR", &M::AcceptGDPR)
            .Add("AcceptCCPA", &M::AcceptCCPA)
            .Add("LoadScene", static_cast<void (M::*)(int)>(&M::LoadScene));
    return &table;
}

void NexadPolyadAds_Multiple::TestToast(const std::string& text, bool isLong) const {
    AdsTestToast(useToastTestMode, text, isLong);
}

// ---------------------------------------------------------------- lifecycle

void NexadPolyadAds_Multiple::Awake() {
    // The first mediator to wake becomes the instance and registers as the service. A later one
    // destroys its object if it has dontDestroyOnload set; otherwise it stays in the scene,
    // neither instance nor registered.
    if (!instance) {
        instance = this;
        AdRequests::Register(this);
        if (dontDestroyOnload) DontDestroyOnLoad(&gameObject());
    } else if (dontDestroyOnload) {
        Destroy(&gameObject());
        TestToast("Instance Destoryed on Start of ads");
    }
    // The remaining steps run for a duplicate too: it finds the second network
    // initialised already.
    if (!AdsConnected()) {
        AdsToast("Loading Game with less coverage ", true);
        Log::Info("ad mediator: no connection at wake; networks are initialised on demand");
        // Leaving here skips the consent step and both initialisations. The combined calls test
        // for a missing network themselves, so they can make up for it later.
        SetEnabled(false);
        return;
    }
    // Runs before the initialisations below, so the choice is recorded ahead of any network
    // started from this method. Once the stored value is above zero, this step is skipped.
    if (AcceptGDPR_CCPA_Polyad && !IsAdsAccepted()) AcceptCCPA();
    if (nexadInitOn == InitializeAdSOn::None) {
        TestToast("<color=red>Nexad not Inited due is Init Type None </color>", true);
        return;
    }
    if (polyadInitOn == InitializeAdSOn::None) {
        TestToast("<color=red>Polyad Ads not Inited due is Init Type None </color>", true);
        return;
    }
    // With the default settings, Awake for the second network and Start for the first, only the
    // second is initialised here and the first follows in Start.
    if (nexadInitOn == InitializeAdSOn::Awake) InitializeNexad();
    if (polyadInitOn == InitializeAdSOn::Awake) InitializePolyad();
}

// Shared by OnEnable and Start, which differ only in the moment they pass. A network set to None
// matches neither of them.
void NexadPolyadAds_Multiple::InitMoment(InitializeAdSOn moment) {
    if (!AdsConnected()) return;
    if (nexadInitOn == moment) InitializeNexad();
    if (polyadInitOn == moment) InitializePolyad();
}

void NexadPolyadAds_Multiple::OnEnable() { InitMoment(InitializeAdSOn::Enable); }

void NexadPolyadAds_Multiple::Start() { InitMoment(InitializeAdSOn::Start); }

// Keeps an open banner from staying on screen while the mediator is disabled.
void NexadPolyadAds_Multiple::OnDisable() { HideBannerAdNexad(); }

void NexadPolyadAds_Multiple::OnDestroy() { AdRequests::Unregister(this); }

// ---------------------------------------------------------------- initialisation

void NexadPolyadAds_Multiple::InitializeNexad() {
    if (!AdsConnected()) {
        TestToast("UInitilize return due to less requirement ");
        return;
    }
    // The completion callback is empty because nothing waits for it. The flag set next makes the
    // other methods' checks skip a second initialisation while this one is still under way.
    nexad::Initialize([] {});
    isNexadInitialized = true;  // at the request, not on its completion
    Log::Info("ad mediator: first network initialising");
    TestToast(std::string("Nexad Initializing here ") + AdsFlag(isNexadInitialized));
    // Starts the sequence that requests banners, then interstitials, then rewarded videos, so the
    // ad units need no separate request after an initialisation.
    SubsCribeAllClasses();
}

void NexadPolyadAds_Multiple::SubsCribeAllClasses() {
    if (AdsConnected()) StartCoroutine(StartUpSequence());
}

// Load, Show and the listener's id checks use the working copies filled here, not the Android
// fields, so this must run before any of them.
void NexadPolyadAds_Multiple::InitPolyadId() {
    polyadAds._interstitialIdPolyad = polyadAds.polyadInterstitial_Id_Android;
    polyadAds._rewardedIdPolyad = polyadAds.polyadRewarded_Id_Android;
}

void NexadPolyadAds_Multiple::InitializePolyad() {
    if (!AdsConnected()) return;
    if (!polyad::IsSupported()) {
        TestToast("Polyad Ads is not supported on the current runtime platform.", true);
        return;
    }
    // Done before the initialised test, so a mediator that finds the network already running still
    // gets its working ids.
    InitPolyadId();
    if (!polyad::IsInitialized()) {
        polyad::Initialize(polyadAds.polyadGameId, polyadAds.usePolyadAdsTestMode, listener_);
        Log::Info("ad mediator: second network initialising");
        // The loads are scheduled without waiting for OnInitializationComplete, which only
        // reports.
        CallLoadAdsPolyad();
        TestToast("Polyad Ads : " + polyadAds.polyadGameId + " initializing ...");
    } else {
        TestToast("Polyad Ads is already initialized.");
    }
}

// ---------------------------------------------------------------- guarded requests

NexadRequestPass NexadPolyadAds_Multiple::Pass(NexadRequestPass::Placement placement) {
    NexadRequestPass::Settings settings;
    settings.useToastTestMode = useToastTestMode;
    settings.owner = Handle();
    // Sends a first-network reward to HandleRewardBasedVideoRewarded, which ends in the same
    // RewardedSuccessMethod that the second network's listener calls.
    settings.onRewarded = [this](const nexad::Reward& r) { HandleRewardBasedVideoRewarded(r); };
    return NexadRequestPass(nexadAds, placement, std::move(settings));
}

void NexadPolyadAds_Multiple::RequestingBanner() {
    // While the flag says a banner pass is still running, a new request is dropped, not queued.
    // The interstitial and rewarded requests below follow the same rule with their own flags.
    if (!AdsConnected() || nexadAds.isBannersStillInitilizing) return;
    Log::Info("ad mediator: banner request pass");
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Banner)));
}

void NexadPolyadAds_Multiple::RequestingNexadInterstitial() {
    if (!AdsConnected() || nexadAds.isInterstitiaStillInitilizing) return;
    Log::Info("ad mediator: interstitial request pass");
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Interstitial)));
}

void NexadPolyadAds_Multiple::RequestingNexadRewarded() {
    if (!AdsConnected() || nexadAds.isRewardedStillInitilizing) return;
    // Unlike the two requests above, this one can initialise the network. When StartUpSequence
    // calls it, isNexadInitialized is already set, so the sequence does not start itself again.
    if (!isNexadInitialized) InitializeNexad();
    Log::Info("ad mediator: rewarded request pass");
    StartCoroutine(NexadRequestPass::Run(Pass(NexadRequestPass::Placement::Rewarded)));
}

// ---------------------------------------------------------------- combined operations

void NexadPolyadAds_Multiple::CallNexad_Polyad_Interstitial() {
    if (!isNexadInitialized) InitializeNexad();
    if (!polyad::IsInitialized()) InitializePolyad();
    // Availability is tested before the choice because CallNexadInterstitial only starts a routine
    // and cannot report back that it found nothing.
    if (isNexadInterstitialAvailable()) {
        CallNexadInterstitial();
        RequestingNexadInterstitial();
    } else {
        // With a connection, this shows an ad if one is loaded and asks for the next load either
        // way, so a call that finds neither network ready still prepares a later one.
        CallPolyadInterstitial();
    }
}

void NexadPolyadAds_Multiple::CallPolyad_Nexad_Interstitial() {
    if (!polyad::IsInitialized()) InitializePolyad();
    if (!isNexadInitialized) InitializeNexad();
    // Initialising above does not wait for an ad, so a request right after a cold start normally
    // finds this flag unset and goes to the first network.
    if (polyadAds.polyadInterstialLoaded) {
        CallPolyadInterstitial();
    } else {
        CallNexadInterstitial();
        RequestingNexadInterstitial();
    }
}

void NexadPolyadAds_Multiple::CallNexad_Polyad_RewardeVideo() {
    if (!isNexadInitialized) InitializeNexad();
    if (!polyad::IsInitialized()) InitializePolyad();
    // Only one network is asked per call. The second one's method also requests its next video,
    // whether or not it had one to show.
    if (isNexadRewardedVideoAvailable())
        CallNexadRewardedVideo();
    else
        CallPolyadRewrdedVideo();
}

void NexadPolyadAds_Multiple::CallPolyad_Nexad_RewardeVideo() {
    if (!polyad::IsInitialized()) InitializePolyad();
    if (!isNexadInitialized) InitializeNexad();
    // The first network's availability is not tested here: RewardedDisplay searches the records
    // itself and starts a request pass if none is ready.
    if (polyadAds.polyadRewardedLoaded)
        CallPolyadRewrdedVideo();
    else
        CallNexadRewardedVideo();
}

// Gives the same answer as the method below; only the order of the tests differs, matching the
// order in which the two combined calls try the networks.
bool NexadPolyadAds_Multiple::isNexad_Polyad_RewardedVideoAvailable() const {
    return isNexadRewardedVideoAvailable() || polyadAds.polyadRewardedLoaded;
}

bool NexadPolyadAds_Multiple::isPolyad_Nexad_RewardedVideoAvailable() const {
    return polyadAds.polyadRewardedLoaded || isNexadRewardedVideoAvailable();
}

// ---------------------------------------------------------------- reward delivery

void NexadPolyadAds_Multiple::HandleRewardBasedVideoRewarded(const nexad::Reward&) {
    TestToast("Reward added successfully of Revide player  ", true);
    // The network's reward object is ignored: what the player gets is decided by the pending
    // action alone.
    RewardedSuccessMethod();
}

void NexadPolyadAds_Multiple::RewardedSuccessMethod() {
    // The action is copied before it runs: running it clears the field (the offer
    // frees itself), which must not destroy the function being executed.
    const bool pending = static_cast<bool>(rewardedSuccess);
    if (pending) {
        std::function<void()> action = rewardedSuccess;
        Log::Info("ad mediator: rewarded video completed; granting");
        action();
    }
    // Reports the state read before the action ran, since the field itself may have been cleared
    // by now.
    TestToast(std::string("success method called multiple :") + (pending ? "WatchVideoSuccess" : "null"));
}

// ---------------------------------------------------------------- privacy, scenes

void NexadPolyadAds_Multiple::AcceptCCPA() {
    Engine::Current().store().SetInt("AdsAccept", 1);
    polyad::MetaData privacy("privacy");
    privacy.Set("consent", "false");
    polyad::SetMetaData(privacy);
}

// Sends the gdpr record and then runs AcceptCCPA for the privacy one, so a single call covers both
// and leaves AdsAccept at 1.
void NexadPolyadAds_Multiple::AcceptGDPR() {
    polyad::MetaData gdpr("gdpr");
    gdpr.Set("consent", "false");
    polyad::SetMetaData(gdpr);
    Engine::Current().store().SetInt("AdsAccept", 1);
    AcceptCCPA();
}

bool NexadPolyadAds_Multiple::IsAdsAccepted() const {
    // A store without the entry gives the default 0, which counts as not accepted.
    return Engine::Current().store().GetInt("AdsAccept", 0) > 0;
}

bool NexadPolyadAds_Multiple::IsInternetAvailabel() const { return AdsConnected(); }

void NexadPolyadAds_Multiple::LoadScene(const std::string& sceneName) {
    SceneManager::LoadScene(sceneName);
}

void NexadPolyadAds_Multiple::LoadScene(int sceneIndex) { SceneManager::LoadScene(sceneIndex); }

}  // namespace rf
