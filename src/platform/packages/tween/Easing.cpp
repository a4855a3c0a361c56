/*
 * Turns the progress of a run into the eased fraction of the way. FromName finds a curve by its
 * text name and Apply runs the chosen one.
 */
#include "platform/packages/tween/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace rf::easing {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    // With both end iterators given, names of different lengths compare unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

float Linear(float t) { return std::clamp(t, 0.f, 1.f); }

float OutElastic(float t) {
    // The ends are exact, so a run stops precisely on its target.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float kPeriod = 0.3f;
    constexpr float kShift = kPeriod / 4.f;  // starts the sine at -1, so f(0) = 0
    // At t = 0.075 the sine is 0 and the result is 1; at t = 0.15 the sine is 1 and the result
    // overshoots to about 1.35.
    return 1.f + std::pow(2.f, -10.f * t) *
                     std::sin((t - kShift) * 2.f * std::numbers::pi_v<float> / kPeriod);
}

float Apply(EaseType type, float t) {
    switch (type) {
        case EaseType::easeOutElastic: return OutElastic(t);
        case EaseType::linear: break;
    }
    return Linear(t);
}

std::optional<EaseType> FromName(std::string_view name) {
    if (SameName(name, "linear")) return EaseType::linear;
    if (SameName(name, "easeOutElastic")) return EaseType::easeOutElastic;
    return std::nullopt;
}

}  // namespace rf::easing
