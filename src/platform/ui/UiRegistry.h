#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"

namespace rf {

class Button;
class Canvas;
class Image;

// The user interface's members, each registered by the component itself while it is
// active and enabled: the canvases the drawing starts from, and the pointer targets
// (buttons, and images that stop hits) the pointer tests. Neither the drawing nor the
// pointer walks the scene to find them.
class UiRegistry : public EngineModule {
public:
    static UiRegistry& Get();

    ActiveSet<Canvas> canvases;
    ActiveSet<Button> buttons;
    ActiveSet<Image> images;  // the pointer stops at those with raycastTarget
};

// Whether `a` comes before `b` in the drawing order of one scene's hierarchy: roots
// in creation order, each object before its children, children in sibling order.
bool HierarchyBefore(const GameObject& a, const GameObject& b);

}  // namespace rf
