#pragma once

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace rf {

class Button;

// A key of the keyboard (or a gamepad button standing for it) that presses the
// button on this object, as a click or a touch would: a tap for an ordinary button,
// held down and let go with the key for a held one (nitro). A hidden or locked button
// refuses the key as it refuses a click, so one key may serve the same button on
// several panels and reach the one shown.
class KeyShortcut : public Component {
public:
    KeyCode key = KeyCode::None;
    bool hold = false;

    void Awake() override;
    void Update() override;

private:
    Ref<Button> button_;
};

}  // namespace rf
