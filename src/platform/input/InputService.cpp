#include "platform/input/InputService.h"

#include "platform/input/InputSource.h"

#include <algorithm>

namespace rf {
namespace {

struct KeyAxis {
    const char* axis;
    KeyCode negative, positive;
};
constexpr KeyAxis kKeyAxes[] = {
    {"Horizontal", KeyCode::A, KeyCode::D},
    {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow},
    {"Vertical", KeyCode::S, KeyCode::W},
    {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow},
};

struct KeyButton {
    const char* button;
    KeyCode key;
};
constexpr KeyButton kKeyButtons[] = {
    {"Jump", KeyCode::Space},     {"Fire1", KeyCode::LeftControl}, {"Fire1", KeyCode::Mouse0},
    {"Submit", KeyCode::Return},  {"Cancel", KeyCode::Escape},
};

// Keys named by mouse buttons and mouse buttons held as keys are one thing.
void JoinMouseKeys(InputFrame& frame) {
    constexpr KeyCode kMouseKeys[] = {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2};
    for (int i = 0; i < InputFrame::kMouseButtons; ++i) {
        if (frame.keys.contains(kMouseKeys[i])) frame.mouseButtons[i] = true;
        if (frame.mouseButtons[i]) frame.keys.insert(kMouseKeys[i]);
    }
}

void AddKeyBindings(InputFrame& frame) {
    InputFrame fromKeys;
    for (const auto& binding : kKeyAxes) {
        const float v = (frame.Key(binding.positive) ? 1.f : 0.f) -
                        (frame.Key(binding.negative) ? 1.f : 0.f);
        if (v != 0.f) fromKeys.axes[binding.axis] = v;
    }
    for (const auto& binding : kKeyButtons)
        if (frame.Key(binding.key)) fromKeys.buttons[binding.button] = true;
    frame.Merge(fromKeys);
}

}  // namespace

InputService& InputService::Get() { return Engine::Current().Service<InputService>(); }

void InputService::BeginFrame() {
    pressesTaken.clear();
    before = std::move(now);
    now = {};
    // The pointer stays where it was when no source says otherwise this frame.
    now.pointer = before.pointer;
    // A copy: a source may remove itself (or others) while polled.
    const auto polled = sources;
    for (const auto& source : polled) source->Poll(now);
    JoinMouseKeys(now);
    AddKeyBindings(now);
}

}  // namespace rf
