#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rf {

class Engine;

struct WindowSettings {
    std::string title = "robotforms";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;  // the desktop's size, without a frame
    bool gles = false;        // OpenGL ES 3.0, as a phone has it, instead of OpenGL 3.3
};

// The game's window: SDL2 with an OpenGL 3.3 core (or OpenGL ES 3.0) context,
// resizable, drawn by a GlRenderer. Attached to an engine it takes part in every
// frame:
// - first thing in the frame it reads the window's events: closing it quits the
//   game, its size is the Screen size, a click on the user interface presses,
//   releases and clicks the Button under the pointer, and keys, mouse, gamepads and
//   fingers go to an SdlInput source. Each finger presses the Button it touches down
//   on and holds it until lifted (a click when lifted on the same button), so one
//   thumb can steer while the other holds fire. Going to the background (minimised
//   or losing the keyboard) and coming back is told to the game as an application
//   pause; F3 turns the debug view on and off;
// - after LateUpdate it draws the frame and shows it.
// The window must outlive the engine's frames; it may be destroyed before or after
// the engine.
class Window {
public:
    // None when there is no display, no OpenGL 3.3 or no renderer; `error` then says
    // why in a few words.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowSettings& settings,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Joins the frame of `engine`, which must be the current one. Its events are read
    // in the frame's platform-events phase, before the input sources are polled,
    // whenever it is attached (see FramePhase.h).
    void Attach(Engine& engine);
    // The last frame shown, as PNG.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    bool hasVsync() const;
    bool isGles() const;
    // What the last frame drew (draw calls, solids, particles).
    const struct RenderStats& lastStats() const;
    // The last frame as RGB bytes, top row first.
    [[nodiscard]] std::vector<unsigned char> ReadPixels(int& width, int& height) const;
    // The renderer, for its settings (the render scale; a benchmark's floor shading).
    class GlRenderer& renderer();

    struct Impl;

private:
    explicit Window(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace rf
