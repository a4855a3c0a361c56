/*
 * Folds the frames of several sources into one and answers lookups in it, where an unknown name or
 * an index out of range reads as 0 or not held.
 */
#include "platform/input/InputFrame.h"

#include <cmath>

namespace rf {

void InputFrame::Merge(const InputFrame& other) {
    for (const auto& [name, value] : other.axes) {
        auto [it, added] = axes.try_emplace(name, value);
        // The sign is kept: 0.3 merged with -0.8 gives -0.8. On equal magnitudes the value already
        // there stays.
        if (!added && std::fabs(value) > std::fabs(it->second)) it->second = value;
    }
    // Only held buttons are copied, so one source's false cannot release what another holds.
    for (const auto& [name, held] : other.buttons)
        if (held) buttons[name] = true;
    keys.insert(other.keys.begin(), other.keys.end());
    pads.insert(other.pads.begin(), other.pads.end());
    if (other.hasPointer) {
        pointer = other.pointer;
        hasPointer = true;
    }
    for (int i = 0; i < kMouseButtons; ++i) mouseButtons[i] = mouseButtons[i] || other.mouseButtons[i];
    touches.insert(touches.end(), other.touches.begin(), other.touches.end());
}

float InputFrame::Axis(std::string_view name) const {
    auto it = axes.find(name);
    // NaN reads as 0, so a bad axis value does not spread into the caller's arithmetic.
    return it == axes.end() || std::isnan(it->second) ? 0.f : it->second;
}

bool InputFrame::Button(std::string_view name) const {
    auto it = buttons.find(name);
    return it != buttons.end() && it->second;
}

bool InputFrame::Key(KeyCode key) const { return keys.contains(key); }

bool InputFrame::Pad(GamepadButton button) const { return pads.contains(button); }

bool InputFrame::Mouse(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons[button];
}

}  // namespace rf
