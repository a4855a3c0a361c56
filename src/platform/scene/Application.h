#pragma once

namespace rf {

// The running program as the game sees it.
class Application {
public:
    static void Quit();
    static bool isQuitting();
    static bool isAndroid() { return false; }  // the desktop build
    // The program goes to the background (paused = true) or comes back: every live
    // component gets OnApplicationPause and OnApplicationFocus.
    static void SetInBackground(bool inBackground);
};

}  // namespace rf
