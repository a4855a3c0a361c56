#include "platform/ui/UiPointer.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"
#include "platform/view/Screen.h"

namespace rf {
namespace {

struct Hit {
    GameObject* object = nullptr;
    int sortingOrder = 0;
    int sceneRank = 0;
};

// Whether `a` is drawn over `b`: a higher canvas, objects kept across scene loads
// over the scene, then hierarchy order (a later sibling, or a child, is in front).
bool InFront(const Hit& a, const Hit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.sceneRank != b.sceneRank) return a.sceneRank > b.sceneRank;
    return HierarchyBefore(*b.object, *a.object);
}

}  // namespace

// Only the registered pointer targets are looked at; the hierarchy is consulted for
// the few under the point.
Button* UiPointer::ButtonAt(glm::vec2 point) {
    Engine& engine = Engine::Current();
    Hit top;
    auto consider = [&](GameObject& o) {
        if (&o == top.object) return;
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect || !rect->WorldRect().Contains(point)) return;
        const Canvas* canvas = o.GetComponentInParent<Canvas>();
        const Hit hit{&o, canvas ? canvas->sortingOrder : 0,
                      &o.scene() == &engine.persistentScene() ? 1 : 0};
        if (!top.object || InFront(hit, top)) top = hit;
    };
    const UiRegistry& ui = UiRegistry::Get();
    for (Button* button : ui.buttons.items()) consider(button->gameObject());
    for (Image* image : ui.images.items())
        if (image->raycastTarget) consider(image->gameObject());
    if (!top.object) return nullptr;
    Button* button = top.object->GetComponentInParent<Button>();
    return button && button->IsClickable() ? button : nullptr;
}

bool UiPointer::ClickAt(glm::vec2 point) {
    Button* button = ButtonAt(point);
    return button && button->Click();
}

glm::vec2 UiPointer::ScreenToReference(glm::vec2 screen) {
    const glm::vec2 size = Canvas::ReferenceSize();
    return {screen.x * size.x / static_cast<float>(Screen::width()),
            screen.y * size.y / static_cast<float>(Screen::height())};
}

}  // namespace rf
