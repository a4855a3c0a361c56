#pragma once

#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

#include <string>
#include <string_view>

namespace rf {

// Input played by a test or a demo: what it is told stays held until released.
// A tap holds for exactly one frame: down in the next frame, up in the one after.
class ScriptedInput : public InputSource {
public:
    void SetAxis(std::string_view name, float value);
    void Press(std::string_view button);
    void Release(std::string_view button);
    void Tap(std::string_view button);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key);
    void PressPad(GamepadButton button);
    void ReleasePad(GamepadButton button);
    void TapPad(GamepadButton button);
    void PressMouse(int button);
    void ReleaseMouse(int button);
    void SetPointer(glm::vec2 screenPoint);
    // Lets go of everything.
    void Clear();

    void Poll(InputFrame& frame) override;

private:
    InputFrame held_;
    InputFrame taps_;
};

}  // namespace rf
