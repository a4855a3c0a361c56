#pragma once

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace rf {

class GameObject;

// One on-screen button a control presses: the form it serves (for the docs and the
// tests), the panel object it sits under, its object's name, and whether the control
// holds it (fire, pedals) or taps it.
struct BoundButton {
    const char* form;
    const char* panel;
    const char* button;
    bool hold = false;
};

// One control of the game: what it is, its key and gamepad button (None for a
// control that is an axis or the pointer, such as moving and looking), how the
// keyboard, the gamepad and the touch screen name it, and the on-screen buttons it
// presses in each form.
struct ControlBinding {
    const char* control;
    KeyCode key;
    GamepadButton pad;
    const char* keyboard;
    const char* gamepad;
    const char* touch;
    std::vector<BoundButton> buttons;
};

// The game's controls, the one table from which the level's key and gamepad
// shortcuts, the menu's CONTROLS dialog and the README's controls table are made.
class ControlBindings {
public:
    static const std::vector<ControlBinding>& All();

    // Gives every bound on-screen button under these panels (the level's form panels,
    // its general controls and dialogs, the front screens' and the menu's dialogs,
    // found by name) its key and gamepad button. A button the table names under one of
    // the given panels and that panel lacks is logged and skipped; panels not given
    // are left to the scene that builds them.
    static void Bind(const std::vector<GameObject*>& panels);
    // The CONTROLS dialog's text: a line per control.
    static std::string PanelText();
    // The README's controls table (Markdown, a line per control).
    static std::string MarkdownTable();
    // The dragon's speed keys (its key panel reads them as keys).
    static constexpr KeyCode kFaster = KeyCode::LeftShift;
    static constexpr KeyCode kSlower = KeyCode::LeftControl;
};

}  // namespace rf
