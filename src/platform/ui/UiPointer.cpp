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

Hit HitOf(GameObject& o) {
    const Canvas* canvas = UiRegistry::Get().CanvasAbove(o);
    return {&o, canvas ? canvas->sortingOrder : 0, &o.scene() == &Engine::Current().persistentScene() ? 1 : 0};
}
}  // namespace

bool UiPointer::DrawnInFront(GameObject& a, GameObject& b) { return &a != &b && InFront(HitOf(a), HitOf(b)); }

// Only the registered pointer targets are looked at, with their rectangles, canvases
// and buttons from the interface's registry; the hierarchy is consulted for the few
// under the point.
Button* UiPointer::ButtonAt(glm::vec2 point) {
    UiRegistry& ui = UiRegistry::Get();
    Hit top;
    auto consider = [&](GameObject& o) {
        if (&o == top.object) return;
        const UiRegistry::Node* node = ui.NodeOf(o);
        if (!node || !node->rect || !ui.RectOf(o).Contains(point)) return;
        const Hit hit = HitOf(o);
        if (!top.object || InFront(hit, top)) top = hit;
    };
    for (Button* button : ui.buttons.items()) consider(button->gameObject());
    for (Image* image : ui.images.items())
        if (image->raycastTarget) consider(image->gameObject());
    if (!top.object) return nullptr;
    Button* button = ui.ButtonAbove(*top.object);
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
