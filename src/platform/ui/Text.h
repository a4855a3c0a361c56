#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace rf {

// A line of UI text; the drawing backend lays it out inside the element's rectangle.
class Text : public Component {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    int fontSize = 24;
    glm::vec4 color{1.f};
    Align alignment = Align::Center;

    void SetText(std::string value) { text = std::move(value); }

    // Drawn by the interface exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot uiSlot_;
};

}  // namespace rf
