#pragma once

#include "forms/PressedKeyCode.h"
#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <functional>
#include <vector>

namespace rf {

class AudioSource;

// The dragon's key panel: each physics step it collects the held keys (real ones, or
// ones the touch controls emulate with on-screen buttons) in the order of `keyCodes`
// and raises KeyPressed with that list, also when it is empty.
class ControlPanel : public Component {
public:
    using KeyEvent = std::function<void(const std::vector<PressedKeyCode>&)>;

    Ref<AudioSource> MusicSound;
    KeyCode SpeedUp = KeyCode::E, SpeedDown = KeyCode::Q, Forward = KeyCode::I, Back = KeyCode::K,
            Left = KeyCode::J, Right = KeyCode::L, TurnLeft = KeyCode::U, TurnRight = KeyCode::O,
            MusicOffOn = KeyCode::M;
    std::vector<KeyEvent> KeyPressed;

    // The eight move keys in event order: index i is PressedKeyCode i.
    std::array<KeyCode, 8> keyCodes() const {
        return {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
    }

    void FixedUpdate() override;
};

}  // namespace rf
