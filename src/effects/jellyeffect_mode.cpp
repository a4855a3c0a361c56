/*
 * Runs its two phases as jellyeffect does, at smaller scales: 0.7 by 0.8 first, then 0.8 by 0.7.
 */
#include "effects/jellyeffect_mode.h"

#include "effects/JellyPulse.h"

namespace rf {
namespace {
constexpr JellyPulse kPulse{0.7f, 0.8f, 0.3f, 0.8f, 0.7f, 0.6f};
}

void jellyeffect_mode::Start() {
    Invoke(&jellyeffect_mode::scaleeffect, delayTime);
    kPulse.StartFirst(*this, "scaleeffect");
}

void jellyeffect_mode::scaleeffect() { kPulse.StartSecond(*this); }

const OpTable* jellyeffect_mode::Operations() const {
    // Keep this name equal to the text passed to StartFirst.
    static const OpTable table = OpTable::For<jellyeffect_mode>().Add("scaleeffect", &jellyeffect_mode::scaleeffect);
    return &table;
}

}  // namespace rf
