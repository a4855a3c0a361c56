#pragma once

#include "platform/render/GlShaders.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rf {

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;  // of the scene, the minimap and the debug view (not the UI's)
    size_t meshes = 0;
    size_t particles = 0;
    size_t shadows = 0;
    size_t triangles = 0;     // of the solids of the scene and the minimap
    float renderScale = 1.f;  // of the 3D view's picture to the window's
};

// Draws the loaded scenes with OpenGL 3.3 core or OpenGL ES 3.0: the sky, every
// MeshRenderer on an active object (its primitive at its object's world matrix, its
// material's colour and pattern) lit by RenderSettings' sun and ambient, blob
// shadows, the particles of every playing effect, seen from Camera::main(); then the
// user interface of every canvas on top, with the minimap's view of the level from
// above. Solids are drawn instanced, one call per shape (see SceneBatches), so a
// level of hundreds of things costs a few dozen calls. Frames are drawn into an
// offscreen picture that is then copied to the window, so the last frame stays
// readable for a screenshot. Needs the GL context current from Create to destruction.
//
// The view is Camera::ViewMatrix() as it is: it turns the camera's right (+X), up
// (+Y) and forward (+Z) into GL's right, up and into-the-screen (-Z), so what is on
// the camera's right is on the right of the picture. That flip of one axis makes the
// outside faces of the closed shapes wind counter-clockwise on screen: their back
// faces are culled (planes and quads are seen from both sides). Spheres and capsules
// that cover few pixels are drawn with fewer triangles (MeshDraws).
//
// The 3D view may be drawn smaller than the window and stretched to it (the render
// scale), the user interface always at the window's own size, so text stays sharp.
class GlRenderer {
  public:
    // None (with a log line) when the context is not of the profile's version (3.3,
    // or ES 3.0) or the shaders fail.
    static std::unique_ptr<GlRenderer> Create(GlProfile profile = GlProfile::Desktop);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame of `width` x `height` pixels into the bound window framebuffer.
    // `pointer` (reference-canvas coordinates) lights the button under it.
    void Render(int width, int height, std::optional<glm::vec2> pointer);
    // Writes the last frame drawn as PNG, top row first; false (with a log line) when
    // there is none or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    // The last frame as RGB bytes, top row first; empty when none was drawn.
    [[nodiscard]] std::vector<unsigned char> ReadPixels(int& width, int& height) const;

    // The debug view: colliders, the navmesh, agents' paths, and the lines of
    // `debugText` (the frame's timings) over the picture.
    bool debugView = false;
    std::vector<std::string> debugText;

    // The 3D view's size to the window's, 0.5 to 1; 0 chooses it from the measured
    // frame time (AutoRenderScale). The saved setting "RenderScale" (0 or none:
    // automatic) gives it at the first frame.
    float renderScale = -1.f;  // -1: not yet read from the save
    // Draws the solids in their flat colours, unlit: the floor of the view's cost.
    bool floorShading = false;

    const RenderStats& lastStats() const;
    GlProfile profile() const;

    // The view used when the scenes have no camera: from above and behind the origin,
    // looking at it.
    static glm::mat4 DefaultView();

  private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
