#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rf {

class Button;
class Canvas;
class GameObject;
class Image;
class MiniMap;
class MiniMapMarker;
class RawImage;
class RectTransform;
class Text;
struct Rect;

// The user interface's members, each registered by the component itself while it is
// active and enabled: the canvases the drawing starts from, the pointer targets
// (buttons, and images that stop hits) the pointer tests, and every element the
// drawing shows (rectangles, pictures, texts, minimaps and their markers). Neither
// the drawing, the pointer nor the minimap walks the scene or searches an object's
// components to find them.
class UiRegistry : public EngineModule {
public:
    static UiRegistry& Get();

    ActiveSet<Canvas> canvases;
    ActiveSet<Button> buttons;
    ActiveSet<Image> images;  // the pointer stops at those with raycastTarget
    ActiveSet<RectTransform> rects;
    ActiveSet<RawImage> rawImages;
    ActiveSet<Text> texts;
    // The minimap package's maps and markers (few: looked through, not indexed).
    ActiveSet<MiniMap> maps;
    ActiveSet<MiniMapMarker> markers;

    // The interface's parts of one object that are active and enabled; the pictures
    // and texts in the order of the object's components.
    struct Node {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        Button* button = nullptr;
        std::vector<Image*> images;
        std::vector<RawImage*> rawImages;
        std::vector<Text*> texts;
    };
    // None when the object has no registered part. Made again from the sets only
    // after one of them changed, so a frame in a steady interface looks each object
    // up and nothing more.
    const Node* NodeOf(const GameObject& object);
    // The rectangle of an object's element in the reference canvas, as
    // RectTransform::WorldRect lays it out, from the registered rectangles.
    Rect RectOf(const GameObject& object);
    // The nearest registered canvas or button on the object or above it.
    Canvas* CanvasAbove(const GameObject& object);
    Button* ButtonAbove(const GameObject& object);

private:
    void Refresh();
    std::uint64_t Revision() const;

    std::unordered_map<const GameObject*, Node> nodes_;
    std::uint64_t builtAt_ = ~0ull;
};

// Whether `a` comes before `b` in the drawing order of one scene's hierarchy: roots
// in creation order, each object before its children, children in sibling order.
bool HierarchyBefore(const GameObject& a, const GameObject& b);

}  // namespace rf
