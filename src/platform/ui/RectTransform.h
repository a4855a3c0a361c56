#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

// A rectangle in the reference canvas: x to the right and y upwards from the
// bottom-left corner, in reference pixels.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    // Edges included, so that a point on the border of a button still hits it.
    bool Contains(glm::vec2 point) const;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// The layout of a UI element relative to the rectangle of its parent: anchors are
// fractions of the parent rectangle, sizeDelta is what the element adds to the
// anchored span, and anchoredPosition moves its pivot from the anchor point. An
// element whose parent has no RectTransform (or one that carries a Canvas) lays
// out against the whole reference canvas. On the screen (active objects), a disabled
// RectTransform or Canvas component counts as none.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f};

    Rect WorldRect() const;
    // This element's rectangle laid out in `parent`, its parent's rectangle.
    Rect RectIn(const Rect& parent) const;
    glm::vec2 size() const;

    // The rectangle of the whole reference canvas.
    static Rect CanvasRect();

    // In the interface's list exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot uiSlot_;
};

}  // namespace rf
