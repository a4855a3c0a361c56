#include "platform/window/Window.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/device/Host.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/UiPointer.h"
#include "platform/view/Screen.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

namespace rf {
namespace {

// The work of each shown frame (from the end of one frame's wait to the start of the
// next's), kept as a histogram of quarter milliseconds so that counting allocates
// nothing; said at the window's end with --verbose.
struct FrameTimes {
    static constexpr int kBuckets = 400;  // up to 100 ms; longer ones in the last
    std::array<int, kBuckets> work{}, render{};
    int frames = 0;
    std::chrono::steady_clock::time_point first{}, last{};

    static void Add(std::array<int, kBuckets>& into, double ms) {
        into[static_cast<size_t>(std::clamp(static_cast<int>(ms * 4.0), 0, kBuckets - 1))]++;
    }
    double Percentile(const std::array<int, kBuckets>& of, double p) const {
        const int wanted = std::max(1, static_cast<int>(std::ceil(p * frames)));
        int seen = 0;
        for (int b = 0; b < kBuckets; ++b)
            if ((seen += of[static_cast<size_t>(b)]) >= wanted) return (b + 0.5) / 4.0;
        return kBuckets / 4.0;
    }
    void Say() const {
        if (frames < 2) return;
        const double seconds = std::chrono::duration<double>(last - first).count();
        Log::Info(
            "window: {} frames, {:.1f} a second; work per frame median {:.2f} ms, 95th "
            "percentile {:.2f} ms; drawing median {:.2f} ms, 95th {:.2f} ms",
            frames, seconds > 0 ? (frames - 1) / seconds : 0.0, Percentile(work, 0.5),
            Percentile(work, 0.95), Percentile(render, 0.5), Percentile(render, 0.95));
    }
};

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<SdlInput> input = std::make_shared<SdlInput>();

    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;
    std::optional<glm::vec2> pointer;          // screen pixels, origin bottom-left
    Ref<Button> held;                          // the button a left press went down on
    std::map<long long, Ref<Button>> fingers;  // the button each finger went down on
    bool gles = false;
    double drawMilliseconds = 0.0;

    bool focused = true, minimized = false, inBackground = false;
    bool cursorVisible = true;
    CursorLockMode cursorLock = CursorLockMode::None;
    std::chrono::steady_clock::time_point lastShown = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point nextFrame = lastShown;
    FrameTimes times;

    ~Impl() {
        times.Say();
        renderer.reset();  // its GL objects go while the context is still there
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays started until the program ends: stopping it unloads the
        // system's OpenGL driver, which gains nothing at exit and turns what the driver
        // keeps into leak reports without names.
    }

    void UpdateSize() {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        windowWidth = std::max(windowWidth, 1);
        windowHeight = std::max(windowHeight, 1);
        Screen::SetSize(pixelWidth, pixelHeight);
    }

    // Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
    glm::vec2 ToScreen(int x, int y) const {
        const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
        const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
        return {(static_cast<float>(x) + 0.5f) * sx,
                (static_cast<float>(windowHeight) - (static_cast<float>(y) + 0.5f)) * sy};
    }

    void MovePointer(int x, int y) {
        pointer = ToScreen(x, y);
        input->SetPointer(*pointer);
    }

    void SetBackground() {
        const bool now = minimized || !focused;
        if (now == inBackground) return;
        inBackground = now;
        // The sound stops with the picture; the game hears the pause and decides
        // what its own state does (the level shows its pause dialog).
        Audio::backend().OnBackground(now);
        Engine::Current().SendApplicationPause(now);
    }

    void LetGo() {
        input->ReleaseAll();
        if (Button* button = held.Get()) button->PointerUp();
        held = {};
        for (auto& [finger, ref] : fingers)
            if (Button* button = ref.Get()) button->PointerUp();
        fingers.clear();
    }

    // SDL's finger positions run 0..1 across the window from its top-left corner.
    glm::vec2 FingerToScreen(float x, float y) const {
        return {x * static_cast<float>(pixelWidth), (1.f - y) * static_cast<float>(pixelHeight)};
    }

    void OnFinger(const SDL_TouchFingerEvent& e) {
        const glm::vec2 at = FingerToScreen(e.x, e.y);
        const glm::vec2 reference = UiPointer::ScreenToReference(at);
        const auto finger = static_cast<long long>(e.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            input->TouchDown(finger, at);
            if (Button* button = UiPointer::ButtonAt(reference)) {
                fingers[finger] = button;
                button->PointerDown();
            }
        } else if (e.type == SDL_FINGERMOTION) {
            input->TouchMove(finger, at);
        } else {
            input->TouchUp(finger, at);
            auto it = fingers.find(finger);
            if (it == fingers.end()) return;
            Button* button = it->second.Get();
            fingers.erase(it);
            if (!button) return;
            button->PointerUp();
            if (UiPointer::ButtonAt(reference) == button) button->Click();
        }
    }

    void ToggleDebug(const SDL_KeyboardEvent& e) {
        if (e.type == SDL_KEYDOWN && !e.repeat && e.keysym.scancode == SDL_SCANCODE_F3)
            renderer->debugView = !renderer->debugView;
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                LetGo();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab that is not shown
                minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized = false;
                break;
            default:
                return;
        }
        SetBackground();
    }

    void OnLeftButton(const SDL_MouseButtonEvent& e, const SDL_Event& event) {
        MovePointer(e.x, e.y);
        const glm::vec2 at = UiPointer::ScreenToReference(*pointer);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            Button* button = UiPointer::ButtonAt(at);
            if (button) {
                held = button;
                button->PointerDown();
            }
            input->HandleEvent(event, button != nullptr);
            return;
        }
        input->HandleEvent(event);
        // A click is a press and a release on the same button.
        if (Button* button = held.Get()) {
            held = {};
            button->PointerUp();
            if (UiPointer::ButtonAt(at) == button) button->Click();
        }
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                MovePointer(e.motion.x, e.motion.y);
                input->HandleEvent(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Fingers are handled as fingers, not as the mouse SDL makes of them.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    OnLeftButton(e.button, e);
                } else {
                    MovePointer(e.button.x, e.button.y);
                    input->HandleEvent(e);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ToggleDebug(e.key);
                input->HandleEvent(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(e.tfinger);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                input->HandleEvent(e);
                break;
            default:
                break;
        }
    }

    void ApplyCursor() {
        if (Cursor::visible() != cursorVisible) {
            cursorVisible = Cursor::visible();
            SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        }
        if (Cursor::lockState() != cursorLock) {
            cursorLock = Cursor::lockState();
            SDL_SetRelativeMouseMode(cursorLock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowGrab(window,
                              cursorLock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        }
    }

    void BeginFrame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        ApplyCursor();
    }

    void Show() {
        if (!minimized) {
            std::optional<glm::vec2> at;
            if (pointer) at = UiPointer::ScreenToReference(*pointer);
            if (renderer->debugView) {
                const FrameTimings& t = Engine::Current().timings();
                renderer->debugText = {
                    fmt::format("logic {:.2f} ms   physics {:.2f} ms   navigation {:.2f} ms",
                                t.logic, t.physics, t.navigation),
                    fmt::format("render {:.2f} ms   {}", drawMilliseconds,
                                gles ? "OpenGL ES 3.0" : "OpenGL 3.3"),
                };
            }
            const auto drawStart = std::chrono::steady_clock::now();
            renderer->Render(pixelWidth, pixelHeight, at);
            drawMilliseconds = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - drawStart)
                                   .count();
            SDL_GL_SwapWindow(window);
            const auto shown = std::chrono::steady_clock::now();
            FrameTimes::Add(times.work,
                            std::chrono::duration<double, std::milli>(shown - lastShown).count());
            FrameTimes::Add(times.render, drawMilliseconds);
            if (times.frames++ == 0) times.first = shown;
            times.last = shown;
        }
        // Without vsync (or with nothing shown) frames are held to 60 a second rather
        // than spinning the processor; a browser paces them itself. The frames keep to
        // a schedule of sixtieths (a wait's lateness is not added to the next frame);
        // a frame that overran starts the schedule again from its end.
        if (Host::pacesFrames()) return;
        using namespace std::chrono;
        const auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
        if (!vsync || minimized) {
            const auto now = steady_clock::now();
            nextFrame += frame;
            if (nextFrame < now) nextFrame = now;
            std::this_thread::sleep_until(nextFrame);
        }
        lastShown = steady_clock::now();
    }
};

namespace {

// The window's part in the frame of one engine. It outlives nothing: the window may
// go first, and then the frame goes on without it.
class WindowFrame : public EngineModule {
public:
    std::weak_ptr<Window::Impl> window;

    PhaseSet phases() const override {
        return PhaseBit(FramePhase::PlatformEvents) | PhaseBit(FramePhase::Render);
    }
    void RunPhase(FramePhase phase) override {
        auto w = window.lock();
        if (!w) return;
        if (phase == FramePhase::PlatformEvents)
            w->BeginFrame();
        else
            w->Show();
    }
};

}  // namespace

Window::Window(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The input source stays with the engine's input (it may outlive the window); with
// no window it hears no more events and holds nothing.
Window::~Window() { impl_->input->ReleaseAll(); }

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    auto impl = std::make_shared<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing nowhere: no window the player could
    // see, and no way to close it. Only asked for by name (SDL_VIDEODRIVER) is that a
    // window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display could be opened";
        return nullptr;
    }
    impl->gles = settings.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A click that brings the window to the front is also a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Fingers press the on-screen controls themselves; a second, mouse, press from
    // the same finger would click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Gamepads are optional: without the subsystem the game plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("window: no gamepads ({})", SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!impl->window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string(settings.gles ? "no OpenGL ES 3.0 context: "
                                          : "no OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // A browser shows frames at the display's pace itself (its animation frames).
    impl->vsync = Host::pacesFrames() || (settings.vsync && SDL_GL_SetSwapInterval(1) == 0);
    impl->renderer = GlRenderer::Create(settings.gles ? GlProfile::Es : GlProfile::Desktop);
    if (!impl->renderer) {
        error = "the OpenGL renderer did not start";
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::Attach(Engine& engine) {
    engine.Service<WindowFrame>().window = impl_;
    impl_->UpdateSize();
    Input::AddSource(impl_->input);
}

bool Window::SaveScreenshot(const std::filesystem::path& file) const {
    return impl_->renderer->SaveScreenshot(file);
}

bool Window::hasVsync() const { return impl_->vsync; }

const RenderStats& Window::lastStats() const { return impl_->renderer->lastStats(); }

bool Window::isGles() const { return impl_->gles; }

GlRenderer& Window::renderer() { return *impl_->renderer; }

std::vector<unsigned char> Window::ReadPixels(int& width, int& height) const {
    return impl_->renderer->ReadPixels(width, height);
}

}  // namespace rf
