#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rf::test {

// A canvas root at the given sorting order.
inline GameObject& MakeCanvas(const char* name, int sortingOrder) {
    auto& o = GameObject::Create(name);
    o.AddComponent<rf::Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<RectTransform>();
    return o;
}

// An element covering x..x+width, y..y+height of its parent's rectangle.
inline GameObject& MakeElement(const char* name, GameObject& parent, Rect r) {
    auto& o = GameObject::Create(name, &parent.transform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    return o;
}

}  // namespace rf::test
