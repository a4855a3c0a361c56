#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace rf {

class RectTransform;

// A scroll view over a content rectangle. normalizedPosition (0,1) is the top-left
// of the content; set it through SetNormalizedPosition to keep it within 0..1.
class ScrollRect : public Component {
public:
    glm::vec2 normalizedPosition{0.f, 1.f};
    bool horizontal = false;
    bool vertical = true;
    Ref<RectTransform> content;

    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition.x; }
    float verticalNormalizedPosition() const { return normalizedPosition.y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
};

}  // namespace rf
