#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace rf {

// A value between minValue and maxValue (a health bar, a volume control).
class Slider : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;

    // Always within the current bounds, even after they were changed.
    float value() const;
    // Clamped (and rounded with wholeNumbers); the listeners hear the new value only
    // when it differs from the old one.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners();

private:
    float Constrain(float v) const;

    float value_ = 0.f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace rf
