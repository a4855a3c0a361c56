#pragma once

#include <glm/glm.hpp>

namespace rf {

class Button;
class GameObject;

// Pointer hits on the user interface, in reference-canvas coordinates. The top-most
// element under the point that takes hits (a Button, or an Image with raycastTarget)
// receives the hit, as a panel in front of a button covers it; the hit reaches the
// Button on that element or its nearest parent. Higher canvas sortingOrder is on
// top; within a canvas, later in the hierarchy is on top.
class UiPointer {
public:
    // The button a hit at this point would press, or none.
    static Button* ButtonAt(glm::vec2 referencePoint);
    // Clicks that button; false when nothing clickable is under the point.
    static bool ClickAt(glm::vec2 referencePoint);
    // Whether `a` is drawn over `b` (both user-interface objects), by the order above.
    static bool DrawnInFront(GameObject& a, GameObject& b);
    // Screen pixels (origin bottom-left) to reference-canvas coordinates.
    static glm::vec2 ScreenToReference(glm::vec2 screenPoint);
};

}  // namespace rf
