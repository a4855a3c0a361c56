#pragma once

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>

namespace rf {

class InputSource;
struct InputFrame;
struct Touch;

// The input of the current frame, polled from every source once at the start of the
// frame: Down and Up are true only in the frame in which the state changed.
// Besides what the sources name, keys drive the usual axes and buttons: "Horizontal"
// (A/D, arrows), "Vertical" (W/S, arrows), "Jump" (Space), "Fire1" (left mouse,
// left control), "Submit" (Return), "Cancel" (Escape). Unknown names read 0/false.
class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A gamepad button held (any pad plugged in).
    static bool GetPadButton(GamepadButton button);
    static bool GetPadButtonDown(GamepadButton button);
    static bool GetPadButtonUp(GamepadButton button);
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The fingers on the screen this frame, including those lifted since the last.
    static int touchCount();
    // The touch at `index` (0..touchCount()-1); a default touch out of range.
    static Touch GetTouch(int index);
    // How strongly the on-screen joystick and a finger's drag of the camera answer a
    // finger: 1 as built, more is livelier. The settings' touch sensitivity sets it.
    static float touchSensitivity();
    static void SetTouchSensitivity(float factor);
    static bool anyKey();
    static bool anyKeyDown();

    static void AddSource(std::shared_ptr<InputSource> source);
    static void RemoveSource(const std::shared_ptr<InputSource>& source);
    static void ClearSources();

    // The merged frame being read now.
    static const InputFrame& current();
};

}  // namespace rf
