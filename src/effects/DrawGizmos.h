#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

// A marker for the level designer: a solid sphere of radius `size` in `color` at the
// object, drawn by an editor view only. It does nothing in play.
class DrawGizmos : public Component {
public:
    glm::vec4 color{0.f, 1.f, 0.f, 1.f};
    float size = 1.f;
};

}  // namespace rf
