/*
 * Plays `kPulse`: Start begins the first phase and queues scaleeffect, which begins the second.
 */
#include "effects/jellyeffect.h"

#include "effects/JellyPulse.h"

namespace rf {
namespace {
constexpr JellyPulse kPulse{0.9f, 1.0f, 0.3f, 1.0f, 0.9f, 0.8f};
}

void jellyeffect::Start() {
    Invoke(&jellyeffect::scaleeffect, delayTime);
    kPulse.StartFirst(*this, "scaleeffect");
}

void jellyeffect::scaleeffect() { kPulse.StartSecond(*this); }

const OpTable* jellyeffect::Operations() const {
    // This name has to match the one that Start gives the tween.
    static const OpTable table = OpTable::For<jellyeffect>().Add("scaleeffect", &jellyeffect::scaleeffect);
    return &table;
}

}  // namespace rf
