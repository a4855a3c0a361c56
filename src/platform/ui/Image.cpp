/*
 * Limits the fill amount and lists the image in UiRegistry while enabled.
 */
#include "platform/ui/Image.h"

#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>

namespace rf {

void Image::SetFillAmount(float value) {
    // NaN is tested first because std::clamp would pass it through.
    fillAmount_ = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

void Image::OnEnable() { UiRegistry::Get().images.Add(*this, pointerSlot_); }

void Image::OnDisable() { pointerSlot_.Leave(); }

}  // namespace rf
