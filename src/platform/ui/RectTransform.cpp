/*
 * Works out a UI element's rectangle in the reference canvas from its anchors, pivot and size.
 * WorldRect asks the registry for a listed element; otherwise it climbs through the parents and
 * passes each parent's rectangle to RectIn.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRegistry.h"

namespace rf {

bool Rect::Contains(glm::vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

Rect RectTransform::CanvasRect() {
    const glm::vec2 size = Canvas::ReferenceSize();
    return {0.f, 0.f, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
    // An element on the screen is laid out from the interface's registry; one not
    // shown (being built, or hidden) from its object's and its parents' components.
    if (uiSlot_.listed()) return UiRegistry::Get().RectOf(gameObject());
    if (GetComponent<Canvas>()) return CanvasRect();
    Rect parent = CanvasRect();
    // Only the direct parent is asked: if it has no RectTransform, the whole canvas stays the
    // base, even when a grandparent has one.
    if (Transform* p = transform().parent())
        if (auto* parentRect = p->gameObject().GetComponent<RectTransform>())
            parent = parentRect->WorldRect();
    return RectIn(parent);
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 origin = parent.min();
    const glm::vec2 span{parent.width, parent.height};
    const glm::vec2 lo = origin + anchorMin * span;
    const glm::vec2 hi = origin + anchorMax * span;
    const glm::vec2 extent = hi - lo + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    // The pivot is placed first and the corner measured back from it: with default fields in a
    // parent 800 wide at x 0, lo and hi are 400, extent is 100 and the corner lands at 350.
    const glm::vec2 corner = pivotAt - pivot * extent;
    return {corner.x, corner.y, extent.x, extent.y};
}

void RectTransform::OnEnable() { UiRegistry::Get().rects.Add(*this, uiSlot_); }

void RectTransform::OnDisable() { uiSlot_.Leave(); }

glm::vec2 RectTransform::size() const {
    const Rect r = WorldRect();
    return {r.width, r.height};
}

}  // namespace rf
