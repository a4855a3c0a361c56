/*
 * Polls for a rewarded video and switches the button to match. OnEnable, CheckForAdAvailable and
 * CallRewardedVideo each reset counter and start a RewardedButtonHandle routine, which shares two
 * members with them: counter bounds the attempts, and isStillDisplaying parks the loop while a
 * video is under way. Success comes back through the mediator's rewardedSuccess slot into
 * WatchVideoSuccess, which runs the scene's event and lowers the flag.
 */
#include "ads/WatchVideoHelper.h"

#include "ads/AdToast.h"
#include "ads/NexadPolyadAds_Multiple.h"
#include "ads/RewardMenuHooks.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "progress/playerPreferenceManagerScript.h"

namespace rf {

const OpTable* WatchVideoHelper::Operations() const {
    static const OpTable table = OpTable::For<WatchVideoHelper>()
                                     .Add("CallRewardedVideo", &WatchVideoHelper::CallRewardedVideo)
                                     .Add("CheckForAdAvailable", &WatchVideoHelper::CheckForAdAvailable)
                                     .Add("WatchVideoSuccess", &WatchVideoHelper::WatchVideoSuccess)
                                     .Add("giveRewards", &WatchVideoHelper::giveRewards);
    return &table;
}

void WatchVideoHelper::SetInteractable(bool value) {
    if (Button* button = watchVideoBtn.Get()) button->interactable = value;
}

void WatchVideoHelper::OnEnable() {
    if (!watchVideoBtn) watchVideoBtn = GetComponent<Button>();
    SetInteractable(false);
    if (Button* button = watchVideoBtn.Get(); button && listening_ != button) {
        // The listener holds a Ref instead of this, so a click after the component is gone finds
        // nothing and does no harm.
        Ref<WatchVideoHelper> self(this);
        button->AddListener([self] {
            if (WatchVideoHelper* offer = self.Get()) offer->CallRewardedVideo();
        });
        listening_ = button;
    }
    isStillDisplaying = false;
    counter = 1;
    StartCoroutine(RewardedButtonHandle());
}

void WatchVideoHelper::CheckForAdAvailable() {
    counter = 1;
    StartCoroutine(RewardedButtonHandle());
}

void WatchVideoHelper::CallRewardedVideo() {
    counter = 1;
    if (NexadPolyadAds_Multiple* mediator = NexadPolyadAds_Multiple::instance.Get()) {
        Ref<WatchVideoHelper> self(this);
        // Installed before the video is started, so that a reward delivered at once already finds
        // it.
        mediator->rewardedSuccess = [self] {
            if (WatchVideoHelper* offer = self.Get()) offer->WatchVideoSuccess();
        };
        if (nexadPriority)
            mediator->CallNexad_Polyad_RewardeVideo();
        else
            mediator->CallPolyad_Nexad_RewardeVideo();
    } else {
        Log::Warning("watch video: no ad mediator in play; no video can start");
    }
    // Parks the routine started below in its waiting branch until WatchVideoSuccess or OnEnable
    // lowers the flag.
    isStillDisplaying = true;
    counter = 1;
    StartCoroutine(RewardedButtonHandle());
}

void WatchVideoHelper::WatchVideoSuccess() {
    onRewardedSuccess.Invoke();
    isStillDisplaying = false;
    if (NexadPolyadAds_Multiple* mediator = NexadPolyadAds_Multiple::instance.Get())
        mediator->rewardedSuccess = nullptr;
}

void WatchVideoHelper::giveRewards() {
    if (!giveCoin) return;
    playerPreferenceManagerScript::AddGolds(coins);
    RewardMenuHooks::ShowCoinGrant();
}

Routine WatchVideoHelper::RewardedButtonHandle() {
    co_await WaitForSeconds{1.f};
    auto requestBoth = [this](NexadPolyadAds_Multiple& m) {
        if (nexadPriority) {
            m.RequestingNexadRewarded();
            m.LoadPolyadRewrdedVideo();
        } else {
            m.LoadPolyadRewrdedVideo();
            m.RequestingNexadRewarded();
        }
    };
    // A first request ahead of the counted attempts, made unless both checks report a video. It
    // asks Nexad first whatever nexadPriority says; requestBoth is the one that follows the
    // priority.
    if (NexadPolyadAds_Multiple* m = NexadPolyadAds_Multiple::instance.Get()) {
        if (!(m->isNexad_Polyad_RewardedVideoAvailable() && m->isPolyad_Nexad_RewardedVideoAvailable())) {
            m->RequestingNexadRewarded();
            m->LoadPolyadRewrdedVideo();
        }
    }
    while (counter <= 5) {
        // This branch leaves counter alone, so time spent offline or in a video uses up no
        // attempts.
        if (!AdsConnected() || isStillDisplaying) {
            SetInteractable(false);
            AdsTestToast(useToastTestMode, "IsInternetAvailable not availabel");
            co_await WaitForFixedUpdate{};
            continue;
        }
        // Looked up again in each round, because the mediator may have gone away during a wait.
        NexadPolyadAds_Multiple* m = NexadPolyadAds_Multiple::instance.Get();
        // Without a live mediator the offer waits as for one not yet initialised.
        if (!m || !m->isNexadInitialized) {
            SetInteractable(false);
            co_await WaitForEndOfFrame{};
            continue;
        }
        const bool ready = nexadPriority ? m->isNexad_Polyad_RewardedVideoAvailable()
                                         : m->isPolyad_Nexad_RewardedVideoAvailable();
        if (ready) {
            SetInteractable(true);
            AdsTestToast(useToastTestMode, nexadPriority ? "Nexad_Polyad_RewardedVideoAvailable called"
                                                         : "Polyad_ Nexad_ RewardedVideoAvailable called");
            counter = 5;
            co_return;
        }
        SetInteractable(false);
        // Rounds 1 and 4 request anew and wait twice: round 1 for 1 s here and 2 s below, round 4
        // for 4 s and 5 s. The other rounds wait only once, after counter has gone up.
        if (counter == 1 || counter == 4) {
            AdsTestToast(useToastTestMode,
                         nexadPriority ? "RequestingNexad and LoadPolyadRewrdedVideo as Rewarded  "
                                       : "LoadPolyadRewrdedVideo and RequestingNexadRewarded as Rewarded  ");
            requestBoth(*m);
            co_await WaitForSeconds{static_cast<float>(counter)};
        }
        ++counter;
        co_await WaitForSeconds{static_cast<float>(counter)};
    }
    // Reached only when the attempts have run out; the ready path returns earlier and leaves the
    // button on.
    SetInteractable(false);
}

}  // namespace rf
