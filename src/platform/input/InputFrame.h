#pragma once

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen: its id (the same from touching down to lifting), where it
// is and how far it moved since the last frame (screen pixels, origin bottom-left),
// and where it stands in its life.
struct Touch {
    long long fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// What the input devices say in one frame: named axes, named buttons held, keys
// held, gamepad buttons held, the pointer (screen pixels, origin bottom-left) and
// mouse buttons held.
struct InputFrame {
    static constexpr int kMouseButtons = 3;

    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
    std::set<KeyCode> keys;
    std::set<GamepadButton> pads;
    glm::vec2 pointer{0.f};
    bool hasPointer = false;  // whether a source set the pointer this frame
    std::array<bool, kMouseButtons> mouseButtons{};
    std::vector<Touch> touches;

    // Folds another source's frame into this one: the axis of larger magnitude
    // wins, held things are or-ed, the later pointer wins, touches are added.
    void Merge(const InputFrame& other);
    float Axis(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool Key(KeyCode key) const;
    bool Pad(GamepadButton button) const;
    bool Mouse(int button) const;
};

}  // namespace rf
