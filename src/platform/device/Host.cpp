#include "platform/device/Host.h"

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

#include <cstdlib>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace rf {

#ifdef __EMSCRIPTEN__
namespace {

// Writes the save folder to IndexedDB. One flush at a time: a change while one is in
// flight asks for one more after it, so every change is covered by a later flush.
// Module.rfSaves.flushed counts completed flushes (the browser test waits on it).
EM_JS(void, rf_flush_saves, (), {
    var s = Module.rfSaves || (Module.rfSaves = {busy: false, again: false, flushed: 0});
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.error('robotforms: saves not written to IndexedDB: ' + err);
            else s.flushed++;
            if (s.again) { s.again = false; run(); } else { s.busy = false; }
        });
    };
    run();
});

}  // namespace

// The page calls this when it is hidden or left (web/index.html).
extern "C" EMSCRIPTEN_KEEPALIVE void robotforms_flush_saves() { rf_flush_saves(); }

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
    bool done = false;
    bool shown = false;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void RunOneFrame() {
    Loop& loop = TheLoop();
    if (loop.done) return;
    const bool more = loop.frame();
    if (!loop.shown) {
        // The page's time to its first frame (the README's start time) and its cue to
        // take the loading text away.
        loop.shown = true;
        EM_ASM({
            Module.rfFirstFrame = performance.now();
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (more) return;
    loop.done = true;
    emscripten_cancel_main_loop();
    if (loop.finish) loop.finish();
}

void OnFrame(void*) { RunOneFrame(); }

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // The window has its hidden event queued by now (SDL listens first); this frame
    // delivers it, since a hidden page gets no animation frames.
    if (event->hidden) {
        RunOneFrame();
        rf_flush_saves();
    }
    return EM_FALSE;
}

}  // namespace

bool Host::isBrowser() { return true; }
bool Host::hasDisplay() { return true; }
#ifdef __EMSCRIPTEN_PTHREADS__
bool Host::hasThreads() { return EM_ASM_INT({ return self.crossOriginIsolated ? 1 : 0; }) != 0; }
#else
bool Host::hasThreads() { return false; }
#endif
bool Host::pacesFrames() { return true; }

void Host::RunFrames(std::function<bool()> frame, std::function<void()> finish) {
    TheLoop() = Loop{std::move(frame), std::move(finish), false, false};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0: the browser's animation frames; true: this call does not return.
    emscripten_set_main_loop_arg(OnFrame, nullptr, 0, true);
}

bool Host::OpenExternally(const std::string& address) {
    // noopener: the new tab gets no handle on the game's page (and window.open then
    // returns null, so whether a blocker stopped it cannot be told).
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
    return true;
}

void Host::KeepSaves() {
    KeyValueStore::SetFlushHook([] { rf_flush_saves(); });
}

#else

bool Host::isBrowser() { return false; }

bool Host::hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool Host::hasThreads() { return true; }
bool Host::pacesFrames() { return false; }

void Host::RunFrames(std::function<bool()> frame, std::function<void()> finish) {
    while (frame()) {
    }
    if (finish) finish();
}

bool Host::OpenExternally(const std::string& address) {
    // argv, not a command line: the address cannot change what runs.
    char opener[] = "xdg-open";
    std::string copy = address;
    char* argv[] = {opener, copy.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("could not open {}: xdg-open is not available", address);
        return false;
    }
    // xdg-open returns at once after handing over; do not leave a zombie behind.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A desktop file system keeps what it was handed: nothing to flush.
void Host::KeepSaves() {}

#endif

}  // namespace rf
