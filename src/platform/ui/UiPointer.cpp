#include "platform/ui/UiPointer.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <functional>
#include <tuple>

namespace rf {
namespace {

struct Hit {
    GameObject* object = nullptr;
    std::tuple<int, int, int> order{};  // canvas sorting order, scene, hierarchy position
};

bool TakesHits(const GameObject& o) {
    if (auto* button = o.GetComponent<Button>(); button && button->enabled()) return true;
    for (auto* image : o.GetComponents<Image>())
        if (image->raycastTarget && image->enabled()) return true;
    return false;
}

}  // namespace

Button* UiPointer::ButtonAt(glm::vec2 point) {
    Engine& engine = Engine::Current();
    Hit top;
    int position = 0;
    // Hierarchy order is drawing order: a later sibling (or a child) is in front.
    std::function<void(GameObject&, int)> walk = [&](GameObject& o, int sceneRank) {
        if (!o.activeInHierarchy()) return;
        ++position;
        if (auto* rect = o.GetComponent<RectTransform>();
            rect && TakesHits(o) && rect->WorldRect().Contains(point)) {
            const Canvas* canvas = o.GetComponentInParent<Canvas>();
            const std::tuple order{canvas ? canvas->sortingOrder : 0, sceneRank, position};
            if (!top.object || order > top.order) top = {&o, order};
        }
        for (Transform* child : o.transform().children()) walk(child->gameObject(), sceneRank);
    };
    // Objects kept across scene loads are drawn over the scene.
    for (GameObject* root : engine.activeScene().GetRootGameObjects()) walk(*root, 0);
    for (GameObject* root : engine.persistentScene().GetRootGameObjects()) walk(*root, 1);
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
