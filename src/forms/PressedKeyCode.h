/*
 * Numbers eight movement inputs from 0 to 7, one value for each control.
 */
#pragma once

namespace rf {

enum class PressedKeyCode {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};

}  // namespace rf
