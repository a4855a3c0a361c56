#pragma once

namespace rf {

enum class CursorLockMode { None, Locked, Confined };

// The pointer cursor of the window (kept per engine; the window backend applies it).
class Cursor {
public:
    using CursorLockMode = ::rf::CursorLockMode;

    static bool visible();
    static void SetVisible(bool value);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
};

}  // namespace rf
