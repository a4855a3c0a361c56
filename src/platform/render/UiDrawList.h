#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rf {

class Button;

// One thing to paint of the user interface, in reference-canvas coordinates (origin
// bottom-left, Canvas::ReferenceSize()): a filled rectangle, a text laid out in its
// rectangle, or a view of the scene from above (the minimap) centred on `viewCentre`
// and `viewSpan` metres across the rectangle's shorter side.
struct UiDrawItem {
    enum class Kind { Fill, Label, SceneView };

    Kind kind = Kind::Fill;
    Rect rect;
    glm::vec4 color{1.f};
    std::string text;
    int fontSize = 0;
    Text::Align alignment = Text::Align::Center;
    glm::vec3 viewCentre{0.f};
    float viewSpan = 0.f;
    // A fill's shape: a rectangle, or "disc" (the circle in the rectangle), "coin" (a
    // gold coin with its rim, for any picture named "coin..."), "gear" (a toothed
    // wheel turned `heading` degrees) or "arrow" (a triangle pointing `heading` degrees
    // clockwise from up).
    std::string sprite;
    float heading = 0.f;
};

// What the user interface of the loaded scenes shows, back to front: canvases by
// sortingOrder (of equal ones, the active scene's under the kept objects'), each
// canvas's elements in hierarchy order, an element's picture under its text and its
// children over it. Inactive objects, disabled components and invisible colours
// (alpha 0) give nothing. The same order decides pointer hits (UiPointer). The
// device's toast of the moment (Device::currentToast) is drawn over everything.
class UiDrawList {
  public:
      // `pointer` (reference coordinates) lights the button under it; the keyboard and
      // pad highlight (UiFocus) is lit and framed.
      static std::vector<UiDrawItem> Collect(std::optional<glm::vec2> pointer);

      // A button's picture as shown: greyed when it takes no clicks, darker while held,
      // lighter under the pointer.
      static glm::vec4 ButtonTint(const Button& button, glm::vec4 color, bool hovered);
};

}  // namespace rf
