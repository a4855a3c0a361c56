#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace rf {

bool Rect::Contains(glm::vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

Rect RectTransform::CanvasRect() {
    const glm::vec2 size = Canvas::ReferenceSize();
    return {0.f, 0.f, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
    if (GetComponent<Canvas>()) return CanvasRect();
    Rect parent = CanvasRect();
    if (Transform* p = transform().parent())
        if (auto* parentRect = p->gameObject().GetComponent<RectTransform>())
            parent = parentRect->WorldRect();
    const glm::vec2 origin = parent.min();
    const glm::vec2 span{parent.width, parent.height};
    const glm::vec2 lo = origin + anchorMin * span;
    const glm::vec2 hi = origin + anchorMax * span;
    const glm::vec2 extent = hi - lo + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const glm::vec2 corner = pivotAt - pivot * extent;
    return {corner.x, corner.y, extent.x, extent.y};
}

glm::vec2 RectTransform::size() const {
    const Rect r = WorldRect();
    return {r.width, r.height};
}

}  // namespace rf
