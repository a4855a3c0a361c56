#pragma once

namespace rf {

// The size of the game's window in pixels (1280x720 until the window says otherwise).
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one.
    static void SetSize(int w, int h);
};

}  // namespace rf
