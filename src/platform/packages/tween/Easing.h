#pragma once

#include <optional>
#include <string_view>

namespace rf {

// The easing curves of the tween package. Names follow the package's argument values
// ("linear", "easeOutElastic").
enum class EaseType { linear, easeOutElastic };

namespace easing {

// Progress t in [0, 1] to the eased fraction of the way: 0 at t = 0, exactly 1 at t = 1.
float Linear(float t);
// Overshoots and settles with a spring's wobble: a period of 0.3 of the run, decaying
// by 2^(-10 t).
float OutElastic(float t);

float Apply(EaseType type, float t);
// The curve named by an argument value, matched without regard to letter case.
std::optional<EaseType> FromName(std::string_view name);

}  // namespace easing
}  // namespace rf
