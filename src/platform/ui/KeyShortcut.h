#pragma once

#include "platform/core/Component.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

namespace rf {

class Button;

// A key of the keyboard and a gamepad button that press the button on this object,
// as a click or a touch would: a tap for an ordinary button, held down and let go
// with the key for a held one (nitro, fire). A hidden, locked or covered button
// (a dialog in front of it) refuses the key as it refuses a click, so one key may
// serve the same button on several panels and reach the one shown.
class KeyShortcut : public Component {
public:
    KeyCode key = KeyCode::None;
    GamepadButton pad = GamepadButton::None;
    bool hold = false;

    // Marks this frame's press of the key (or pad button) as taken; false when
    // something took it already. One press reaches one on-screen button.
    static bool TakeKey(KeyCode key);
    static bool TakePad(GamepadButton pad);

    void Awake() override;
    void Update() override;

private:
    bool Reachable(const Button& button) const;
    bool OneInFront(bool byKey, bool byPad) const;

    Ref<Button> button_;
    bool heldByPad_ = false;
};

}  // namespace rf
