#pragma once

#include "platform/render/UiDrawList.h"

#include <memory>
#include <vector>

namespace rf {

// Paints the user interface over the picture with Dear ImGui's draw lists, scaling
// the reference canvas to the framebuffer. Needs the GL context current from
// Create to destruction; one painter at a time (ImGui's context is global).
class UiPainter {
  public:
    // None (with a log line) when ImGui's renderer cannot start on this context.
    static std::unique_ptr<UiPainter> Create();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void Paint(const std::vector<UiDrawItem>& items, int width, int height);

  private:
    UiPainter() = default;
    bool imguiStarted_ = false;
    bool rendererStarted_ = false;
};

}  // namespace rf
