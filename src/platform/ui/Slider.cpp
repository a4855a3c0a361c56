/*
 * Holds a number that is constrained both when stored and when read, so changed bounds apply
 * without another SetValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace rf {

float Slider::Constrain(float v) const {
    // The bounds may be given in either order.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Rounding can leave fractional bounds: between 0.4 and 2.6, 2.6 rounds to 3 and is brought
    // back to 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

float Slider::value() const { return Constrain(value_); }

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Constrain(v);
    if (value_ == before) return;
    // A copy: a listener may add listeners or destroy the slider's object.
    const auto copy = listeners_;
    // Kept locally so each listener gets the same number, even if one sets the slider again.
    const float now = value_;
    for (const auto& listener : copy) listener(now);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0.f;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::RemoveAllListeners() { listeners_.clear(); }

}  // namespace rf
