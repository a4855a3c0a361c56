#include "platform/render/UiDrawList.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace rf {
namespace {

// The minimap shows this many world units across at zoom 1, north (+Z) up.
constexpr float kMapUnitsAcross = 120.f;
constexpr glm::vec4 kMapGround{0.12f, 0.2f, 0.14f, 0.9f};
constexpr float kMarkerSize = 8.f;
constexpr float kTargetSize = 10.f;
constexpr glm::vec4 kToastBox{0.12f, 0.12f, 0.14f, 0.92f};

struct Walk {
    std::vector<UiDrawItem>& out;
    const Button* hovered;
    const Button* focused;  // the keyboard and pad highlight
    UiRegistry& ui;
    Rect canvas = RectTransform::CanvasRect();

    void Fill(Rect rect, glm::vec4 color, const std::string& sprite = {}, float heading = 0.f) {
        if (color.w <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return;
        UiDrawItem item{UiDrawItem::Kind::Fill, rect, color, {}, 0, Text::Align::Center};
        // Coin pictures ("coin", "coins_day3") are drawn as a coin.
        if (sprite == "disc" || sprite == "arrow" || sprite == "gear") item.sprite = sprite;
        if (sprite.starts_with("coin")) item.sprite = "coin";
        item.heading = heading;
        out.push_back(std::move(item));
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
        auto dot = [&](glm::vec3 world, glm::vec4 color, float size, const char* sprite, float heading) {
            const glm::vec2 at =
                rect.center() + glm::vec2(world.x - centre.x, world.z - centre.z) * scale;
            if (rect.Contains(at))
                Fill({at.x - size / 2, at.y - size / 2, size, size}, color, sprite, heading);
        };
        for (const MiniMapMarker* marker : map.VisibleMarkers())
            dot(marker->transform().position(), marker->color, kMarkerSize, "disc", 0.f);
        // The player is an arrow along its heading (north up, east right).
        if (const GameObject* target = map.Target()) {
            const glm::vec3 forward = target->transform().forward();
            const float heading = glm::degrees(std::atan2(forward.x, forward.z));
            dot(target->transform().position(), glm::vec4(1.f), kTargetSize * 1.8f, "arrow", heading);
        }
    }

    // Draws the object's elements and its children's. `parent` is the rectangle the
    // object lays out in: its parent's element, or the whole canvas. The parts of each
    // object come from the interface's registry, never from a search of components.
    void Visit(GameObject& object, const Rect& parent) {
        if (!object.activeInHierarchy()) return;
        Rect inner = canvas;
        bool framed = false;
        if (const UiRegistry::Node* node = ui.NodeOf(object); node && node->rect) {
            const Rect rect = node->canvas ? canvas : node->rect->RectIn(parent);
            inner = rect;
            const Button* button = node->button;
            framed = button && button == focused;
            for (const Image* image : node->images) {
                Rect filled = rect;
                filled.width *= image->fillAmount();
                // A gear turns with its object (clockwise seen from the front).
                const float turn = image->sprite == "gear" ? -object.transform().eulerAngles().z : 0.f;
                Fill(filled,
                     button ? UiDrawList::ButtonTint(*button, image->color,
                                                     button == hovered || framed)
                            : image->color,
                     image->sprite, turn);
            }
            if (!node->rawImages.empty()) {
                const MiniMap* map = MapOn(object);
                for (const RawImage* raw : node->rawImages) {
                    if (map)
                        Map(rect, raw->color, *map);
                    else
                        Fill(rect, raw->color);
                }
            }
            for (const Text* text : node->texts)
                if (!text->text.empty() && text->color.w > 0.f)
                    out.push_back({UiDrawItem::Kind::Label, rect, text->color, text->text,
                                   text->fontSize, text->alignment});
        }
        for (Transform* child : object.transform().children()) Visit(child->gameObject(), inner);
        if (framed) Frame(inner);
    }

    // The highlight: a bright frame just outside the button, over its label.
    void Frame(const Rect& r) {
        constexpr float kWidth = 4.f, kGap = 3.f;
        constexpr glm::vec4 kColor{1.f, 0.85f, 0.2f, 1.f};
        const Rect o{r.x - kGap - kWidth, r.y - kGap - kWidth, r.width + 2 * (kGap + kWidth),
                     r.height + 2 * (kGap + kWidth)};
        Fill({o.x, o.y, o.width, kWidth}, kColor);
        Fill({o.x, o.y + o.height - kWidth, o.width, kWidth}, kColor);
        Fill({o.x, o.y, kWidth, o.height}, kColor);
        Fill({o.x + o.width - kWidth, o.y, kWidth, o.height}, kColor);
    }

    // The enabled minimap on the object, if any (a scene has one or two).
    const MiniMap* MapOn(const GameObject& object) const {
        for (const MiniMap* map : ui.maps.items())
            if (&map->gameObject() == &object) return map;
        return nullptr;
    }
};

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
    UiRegistry& ui = UiRegistry::Get();
    for (Canvas* canvas : ui.canvases.items()) {
        GameObject& object = canvas->gameObject();
        // A canvas inside another canvas is drawn with its parent's elements.
        const Transform* parent = canvas->transform().parent();
        if (parent && ui.CanvasAbove(parent->gameObject())) continue;
        const int sceneRank = &object.scene() == &engine.persistentScene() ? 1 : 0;
        roots.push_back({{canvas->sortingOrder, sceneRank, static_cast<int>(object.sceneOrder())},
                         canvas});
    }
    std::sort(roots.begin(), roots.end(),
              [](const Root& a, const Root& b) { return a.order < b.order; });

    std::vector<UiDrawItem> items;
    Walk walk{items, pointer ? UiPointer::ButtonAt(*pointer) : nullptr,
              UiFocus::Get().Highlighted(), ui};
    for (const Root& root : roots) walk.Visit(root.canvas->gameObject(), walk.canvas);
    // The toast on top of everything, low in the middle, as a phone shows it.
    if (const Toast* toast = Device::currentToast()) {
        const glm::vec2 screen = Canvas::ReferenceSize();
        const float width = std::min(screen.x - 80.f, 60.f + 13.f * static_cast<float>(toast->message.size()));
        const Rect box{(screen.x - width) / 2.f, 150.f, width, 54.f};
        walk.Fill(box, kToastBox);
        items.push_back({UiDrawItem::Kind::Label, box, glm::vec4(1.f), toast->message, 22, Text::Align::Center});
    }
    return items;
}

}  // namespace rf
