/*
 * Swaps two music sources as the player crosses the trigger: entering and leaving run the same
 * code with opposite flags.
 */
#include "level/EnteringDanceArea.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/Collider.h"

namespace rf {

void EnteringDanceArea::OnTriggerEnter(Collider& other) { Switch(other, true); }
void EnteringDanceArea::OnTriggerExit(Collider& other) { Switch(other, false); }

void EnteringDanceArea::Switch(Collider& other, bool inside) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Each source is handled on its own, so a missing one is logged while the other still
    // switches.
    if (dancesound) dancesound->SetEnabled(inside);
    else LogOnce("EnteringDanceArea.dancesound is not set");
    if (gameplaysound) gameplaysound->SetEnabled(!inside);
    else LogOnce("EnteringDanceArea.gameplaysound is not set");
}

}  // namespace rf
