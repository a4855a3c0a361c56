#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>

namespace rf {

// Draws the loaded scenes with OpenGL 3.3 core: every MeshRenderer on an active
// object (its primitive, its object's world matrix, its material colour under one
// sun and a sky-and-ground ambient) seen from Camera::main(), then the user
// interface of every canvas on top. Frames are drawn into an offscreen picture that
// is then copied to the window, so the last frame stays readable for a screenshot.
// Needs the GL context current from Create to destruction.
//
// The view is Camera::ViewMatrix() as it is: it turns the camera's right (+X), up
// (+Y) and forward (+Z) into GL's right, up and into-the-screen (-Z), so what is on
// the camera's right is on the right of the picture. That flip of one axis reverses
// the winding of every triangle, which is why faces are never culled.
class GlRenderer {
  public:
    // None (with a log line) when the context is not OpenGL 3.3 or the shaders fail.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame of `width` x `height` pixels into the bound window framebuffer.
    // `pointer` (reference-canvas coordinates) lights the button under it.
    void Render(int width, int height, std::optional<glm::vec2> pointer);
    // Writes the last frame drawn as PNG, top row first; false (with a log line) when
    // there is none or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    // The view used when the scenes have no camera: from above and behind the origin,
    // looking at it.
    static glm::mat4 DefaultView();

  private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
