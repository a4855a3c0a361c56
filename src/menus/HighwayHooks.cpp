/*
 * Attach gives a race two static callbacks, which need no HighwayHooks object to stay alive. The
 * pause callback stops sound and game time before asking for the ad, and nothing here resumes
 * them.
 */
#include "menus/HighwayHooks.h"

#include "ads/AdRequests.h"
#include "platform/audio/AudioListener.h"
#include "platform/packages/racing/RaceController.h"
#include "platform/time/Time.h"
#include "progress/playerPreferenceManagerScript.h"

namespace rf {

void HighwayHooks::Attach(RaceController& race) {
    race.onResultShown = &HighwayHooks::OnResultShown;
    race.onPause = &HighwayHooks::OnPause;
}

void HighwayHooks::OnResultShown() {
    playerPreferenceManagerScript::AddGolds(kRunCoins);
    AdRequests::CallNexad_Polyad_Interstitial();
}

void HighwayHooks::OnPause() {
    AudioListener::SetPause(true);
    Time::SetTimeScale(0.f);
    AdRequests::CallNexad_Polyad_Interstitial();
}

}  // namespace rf
