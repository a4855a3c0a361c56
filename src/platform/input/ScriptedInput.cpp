/*
 * Two stored frames feed the engine's frame: held_ carries what stays down until released, taps_
 * what lasts for a single poll. The setters only write to these two, and nothing reaches the game
 * until Poll merges both.
 */
#include "platform/input/ScriptedInput.h"

namespace rf {

void ScriptedInput::SetAxis(std::string_view name, float value) {
    held_.axes[std::string(name)] = value;
}

void ScriptedInput::Press(std::string_view button) { held_.buttons[std::string(button)] = true; }

void ScriptedInput::Release(std::string_view button) {
    // Releasing a button that is not held changes nothing.
    if (auto it = held_.buttons.find(button); it != held_.buttons.end()) held_.buttons.erase(it);
}

void ScriptedInput::Tap(std::string_view button) { taps_.buttons[std::string(button)] = true; }

void ScriptedInput::PressKey(KeyCode key) { held_.keys.insert(key); }

void ScriptedInput::ReleaseKey(KeyCode key) { held_.keys.erase(key); }

void ScriptedInput::TapKey(KeyCode key) { taps_.keys.insert(key); }

void ScriptedInput::PressPad(GamepadButton button) { held_.pads.insert(button); }

void ScriptedInput::ReleasePad(GamepadButton button) { held_.pads.erase(button); }

void ScriptedInput::TapPad(GamepadButton button) { taps_.pads.insert(button); }

void ScriptedInput::PressMouse(int button) {
    // An index outside the frame's mouse buttons is ignored, so the array is not written out of
    // range.
    if (button >= 0 && button < InputFrame::kMouseButtons) held_.mouseButtons[button] = true;
}

void ScriptedInput::ReleaseMouse(int button) {
    if (button >= 0 && button < InputFrame::kMouseButtons) held_.mouseButtons[button] = false;
}

void ScriptedInput::SetPointer(glm::vec2 screenPoint) {
    held_.pointer = screenPoint;
    held_.hasPointer = true;
}

void ScriptedInput::Clear() {
    // The pointer is a position, not something held, so it outlives the reset; axes, buttons and
    // waiting taps do not.
    const glm::vec2 pointer = held_.pointer;
    const bool hasPointer = held_.hasPointer;
    held_ = {};
    taps_ = {};
    held_.pointer = pointer;
    held_.hasPointer = hasPointer;
}

void ScriptedInput::Poll(InputFrame& frame) {
    frame.Merge(held_);
    frame.Merge(taps_);
    // Emptied after the merge, so the next poll no longer sees the tap.
    taps_ = {};
}

}  // namespace rf
