#pragma once

#include "platform/render/UiDrawList.h"

#include <functional>
#include <memory>
#include <vector>

namespace rf {

// Paints the user interface over the picture with Dear ImGui's draw lists, scaling
// the reference canvas to the framebuffer. Needs the GL context current from
// Create to destruction; one painter at a time (ImGui's context is global).
class UiPainter {
  public:
    // None (with a log line) when ImGui's renderer cannot start on this context.
    static std::unique_ptr<UiPainter> Create(const char* glslVersion = "#version 330 core");
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Draws a view of the scene into a rectangle of the picture (pixels, origin
    // bottom-left), in the middle of the painting so what comes later lies over it.
    using SceneViewPainter = std::function<void(const UiDrawItem& item, int x, int y, int w, int h)>;

    void Paint(const std::vector<UiDrawItem>& items, int width, int height,
               const SceneViewPainter& sceneView = {});

  private:
    UiPainter() = default;
    bool imguiStarted_ = false;
    bool rendererStarted_ = false;
};

}  // namespace rf
