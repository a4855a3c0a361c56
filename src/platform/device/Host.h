#pragma once

#include <functional>
#include <string>

namespace rf {

// Where the game runs: a desktop process or a browser tab (WebAssembly). The few
// things that differ between the two sit here, each with one implementation; the
// rest of the game runs the same code on both.
//
// The browser's save folder is $XDG_DATA_HOME/robotforms with XDG_DATA_HOME=/saves,
// an IndexedDB-backed folder that the page (web/index.html) mounts and reads back
// before the game starts. Durability there: each committed write starts a flush of
// the folder to IndexedDB at once (flushes in flight are coalesced, so a burst of
// writes costs one or two); the page also flushes when it is hidden or closed. A
// write the store has acknowledged is lasting once that flush completes, some
// milliseconds later; a tab killed inside that window loses the writes of that
// moment, never the save as a whole (SQLite's journal keeps the file consistent).
class Host {
  public:
    // True in a browser tab.
    static bool isBrowser();
    // Whether a window can be shown: a display on the desktop, always in a browser.
    static bool hasDisplay();
    // Whether worker threads may be started. A browser page has them only in a build
    // with threads, served cross-origin isolated; the single-threaded build has none.
    static bool hasThreads();
    // True where the host paces frames itself (the browser's animation frames, tied
    // to the display): the window then does not hold frames to 60 a second itself.
    static bool pacesFrames();

    // Runs `frame` until it returns false, then `finish`. On the desktop this loops
    // and returns. In a browser each frame is an animation-frame callback and this
    // call does not return: the page goes on, with what the caller's stack holds
    // kept alive. A tab that is hidden gets one more frame at once, so the game hears
    // of it (the window's background path) before the browser stops the frames.
    static void RunFrames(std::function<bool()> frame, std::function<void()> finish);

    // Opens an address outside the game: the desktop's opener (xdg-open, handed the
    // address as an argument, never through a shell), or a new browser tab. True when
    // something took the address.
    static bool OpenExternally(const std::string& address);

    // Makes the saves lasting where the file system needs it: in a browser, hooks
    // the store's commits to a flush of the save folder to IndexedDB.
    static void KeepSaves();
};

}  // namespace rf
