#pragma once

#include "ads/CustomeEvent.h"
#include "platform/core/Component.h"

namespace rf {

class Button;

// A rewarded-video offer on a menu's watch-video button. The button is clickable
// only while a video is ready on one of the networks: a readiness check asks the ad
// mediator to load videos and looks again with a growing pause (game time: 1, 4, 7,
// 11 and 20 s after it starts, ending at 26 s when none came). A click installs this
// offer's success step as the mediator's pending action and starts a video; the
// success step runs `onRewardedSuccess` once and clears the pending action, so a
// reward the networks deliver several times grants once. `giveRewards` is the grant
// a scene binds to the event: `coins` coins through the profile store.
class WatchVideoHelper : public Behaviour {
public:
    Ref<Button> watchVideoBtn;  // unset: the button on this object, taken when enabled
    CustomeEvent onRewardedSuccess;
    bool giveCoin = true;
    int coins = 500;
    bool nexadPriority = true;
    bool useToastTestMode = false;
    int counter = 1;
    bool isStillDisplaying = false;

    void OnEnable() override;

    void CallRewardedVideo();
    void CheckForAdAvailable();
    void WatchVideoSuccess();
    void giveRewards();
    Routine RewardedButtonHandle();

    const OpTable* Operations() const override;

private:
    void SetInteractable(bool value);
    Ref<Button> listening_;  // the button this offer listens on: one listener, however often enabled
};

}  // namespace rf
