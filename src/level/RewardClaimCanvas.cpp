/*
 * Hides a list of panels and lowers the menu music while its object is enabled, and undoes both
 * when it is disabled.
 */
#include "level/RewardClaimCanvas.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SafeAccess.h"
#include "platform/ui/ShowHide.h"

namespace rf {

void RewardClaimCanvas::OnEnable() {
    SetPanels(false);
    SetMusic(0.15f);
}

void RewardClaimCanvas::OnDisable() {
    SetMusic(0.4f);
    // Shows each listed panel, even one that was hidden before this opened.
    SetPanels(true);
}

void RewardClaimCanvas::SetPanels(bool shown) {
    for (const auto& panel : hidecanvas) SetShown(panel, shown, "RewardClaimCanvas.hidecanvas");
}

void RewardClaimCanvas::SetMusic(float volume) {
    if (mainmenuBG) mainmenuBG->volume = volume;
    else LogOnce("RewardClaimCanvas.mainmenuBG is not set");
}

}  // namespace rf
