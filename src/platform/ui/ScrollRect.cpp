/*
 * Sets a scroll view's position, holding each coordinate within 0 to 1.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
// NaN needs its own test because clamping would not catch it: 1.3 becomes 1, NaN becomes 0.
float Unit(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    normalizedPosition = {Unit(position.x), Unit(position.y)};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { normalizedPosition.x = Unit(x); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { normalizedPosition.y = Unit(y); }

}  // namespace rf
