#include "platform/render/UiDrawList.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/MiniMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <tuple>

namespace rf {
namespace {

// The minimap shows this many world units across at zoom 1, north (+Z) up.
constexpr float kMapUnitsAcross = 120.f;
constexpr glm::vec4 kMapGround{0.12f, 0.2f, 0.14f, 0.9f};
constexpr float kMarkerSize = 8.f;
constexpr float kTargetSize = 10.f;

struct Walk {
    std::vector<UiDrawItem>& out;
    const Button* hovered;

    void Fill(Rect rect, glm::vec4 color) {
        if (color.w <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return;
        out.push_back({UiDrawItem::Kind::Fill, rect, color, {}, 0, Text::Align::Center});
    }

    // A top-down plan of the markers around the followed object, which stays in the
    // middle; things beyond the edge are left out.
    void Map(Rect rect, glm::vec4 tint, const MiniMap& map) {
        Fill(rect, kMapGround * tint);
        const glm::vec3 centre = map.center();
        const float span = kMapUnitsAcross / std::max(map.zoom, 0.01f);
        UiDrawItem view{UiDrawItem::Kind::SceneView, rect, tint, {}, 0, Text::Align::Center};
        view.viewCentre = centre;
        view.viewSpan = span;
        out.push_back(view);
        const float scale = std::min(rect.width, rect.height) / span;
        auto dot = [&](glm::vec3 world, glm::vec4 color, float size) {
            const glm::vec2 at =
                rect.center() + glm::vec2(world.x - centre.x, world.z - centre.z) * scale;
            if (rect.Contains(at)) Fill({at.x - size / 2, at.y - size / 2, size, size}, color);
        };
        for (const MiniMapMarker* marker : map.VisibleMarkers())
            dot(marker->transform().position(), marker->color, kMarkerSize);
        if (const GameObject* target = map.Target())
            dot(target->transform().position(), glm::vec4(1.f), kTargetSize);
    }

    void Visit(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (const auto* rt = object.GetComponent<RectTransform>()) {
            const Rect rect = rt->WorldRect();
            const Button* button = object.GetComponent<Button>();
            for (const Image* image : object.GetComponents<Image>()) {
                if (!image->enabled()) continue;
                Rect filled = rect;
                filled.width *= image->fillAmount();
                const bool tinted = button && button->enabled();
                Fill(filled, tinted
                                 ? UiDrawList::ButtonTint(*button, image->color, button == hovered)
                                 : image->color);
            }
            const MiniMap* map = object.GetComponent<MiniMap>();
            for (const RawImage* raw : object.GetComponents<RawImage>()) {
                if (!raw->enabled()) continue;
                if (map && map->enabled())
                    Map(rect, raw->color, *map);
                else
                    Fill(rect, raw->color);
            }
            for (const Text* text : object.GetComponents<Text>())
                if (text->enabled() && !text->text.empty() && text->color.w > 0.f)
                    out.push_back({UiDrawItem::Kind::Label, rect, text->color, text->text,
                                   text->fontSize, text->alignment});
        }
        for (Transform* child : object.transform().children()) Visit(child->gameObject());
    }
};

// A canvas inside another canvas is drawn with its parent's elements.
bool IsRootCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

}  // namespace

glm::vec4 UiDrawList::ButtonTint(const Button& button, glm::vec4 color, bool hovered) {
    if (!button.IsClickable()) return {glm::vec3(color) * 0.78f, color.w * 0.5f};
    if (button.isPressed()) return {glm::vec3(color) * 0.7f, color.w};
    if (hovered) return {glm::mix(glm::vec3(color), glm::vec3(1.f), 0.2f), color.w};
    return color;
}

std::vector<UiDrawItem> UiDrawList::Collect(std::optional<glm::vec2> pointer) {
    Engine& engine = Engine::Current();
    struct Root {
        std::tuple<int, int, int> order;  // sorting order, scene, creation
        Canvas* canvas;
    };
    std::vector<Root> roots;
    // Objects kept across scene loads are drawn over the scene, as they are hit first.
    for (Canvas* canvas : UiRegistry::Get().canvases.items()) {
        GameObject& object = canvas->gameObject();
        if (!IsRootCanvas(*canvas)) continue;
        const int sceneRank = &object.scene() == &engine.persistentScene() ? 1 : 0;
        roots.push_back({{canvas->sortingOrder, sceneRank, static_cast<int>(object.sceneOrder())},
                         canvas});
    }
    std::sort(roots.begin(), roots.end(),
              [](const Root& a, const Root& b) { return a.order < b.order; });

    std::vector<UiDrawItem> items;
    Walk walk{items, pointer ? UiPointer::ButtonAt(*pointer) : nullptr};
    for (const Root& root : roots) walk.Visit(root.canvas->gameObject());
    return items;
}

}  // namespace rf
