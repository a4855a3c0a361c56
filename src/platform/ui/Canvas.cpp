/*
 * Sizes the reference canvas to the screen's shape and lists active canvases in UiRegistry.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UiRegistry.h"
#include "platform/view/Screen.h"

#include <algorithm>

namespace rf {

glm::vec2 Canvas::ReferenceSize() { return ReferenceSizeFor(Screen::width(), Screen::height()); }

glm::vec2 Canvas::ReferenceSizeFor(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    // The tighter axis sets the scale: 1024 x 768 gives min(0.8, 1.07) = 0.8, so the canvas is
    // 1280 x 960.
    const float scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    return {w / scale, h / scale};
}

void Canvas::OnEnable() { UiRegistry::Get().canvases.Add(*this, uiSlot_); }

void Canvas::OnDisable() {
    uiSlot_.Leave();
}

}  // namespace rf
