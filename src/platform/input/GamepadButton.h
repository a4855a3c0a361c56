#pragma once

namespace rf {

// The buttons of a gamepad, in the usual controller layout (A at the bottom of the
// face buttons). The two triggers count as buttons once pulled past half way.
enum class GamepadButton {
    None,
    A, B, X, Y,
    Back, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftTrigger, RightTrigger,
};

}  // namespace rf
