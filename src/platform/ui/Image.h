#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace rf {

// A UI picture. fillAmount shows the filled part of bars (health, loading).
// raycastTarget decides whether pointer hits stop at it.
class Image : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.f};
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as empty.
    void SetFillAmount(float value);

    // A pointer target (when raycastTarget is set) exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    float fillAmount_ = 1.f;
    ActiveSlot pointerSlot_;
};

}  // namespace rf
