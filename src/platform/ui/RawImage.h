#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace rf {

// A UI element showing a whole texture (a render target, an ad picture).
class RawImage : public Component {
public:
    std::string texture;
    glm::vec4 color{1.f};

    // Drawn by the interface exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot uiSlot_;
};

}  // namespace rf
