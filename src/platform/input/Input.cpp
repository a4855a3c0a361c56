/*
 * Answers input questions from two frames held by InputService, the current one and the one
 * before. A plain query reads the current frame, Down means held now but not before, and Up the
 * reverse, so asking twice between updates gives the same answer and uses nothing up. The
 * remaining methods edit the service's source list and its touch sensitivity.
 */
#include "platform/input/Input.h"

#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"

#include <algorithm>

namespace rf {
namespace {
const InputFrame& Now() { return InputService::Get().now; }
const InputFrame& Before() { return InputService::Get().before; }
}  // namespace

// Sources deliver their own smoothing, so the smoothed axis is the raw one.
float Input::GetAxis(std::string_view name) { return Now().Axis(name); }
float Input::GetAxisRaw(std::string_view name) { return Now().Axis(name); }

bool Input::GetButton(std::string_view name) { return Now().Button(name); }
bool Input::GetButtonDown(std::string_view name) {
    return Now().Button(name) && !Before().Button(name);
}
// A name missing from a frame reads as not held, so a button its source stops reporting also
// counts as released.
bool Input::GetButtonUp(std::string_view name) {
    return !Now().Button(name) && Before().Button(name);
}

bool Input::GetKey(KeyCode key) { return Now().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return Now().Key(key) && !Before().Key(key); }
bool Input::GetKeyUp(KeyCode key) { return !Now().Key(key) && Before().Key(key); }

bool Input::GetPadButton(GamepadButton button) { return Now().Pad(button); }
bool Input::GetPadButtonDown(GamepadButton button) {
    return Now().Pad(button) && !Before().Pad(button);
}
bool Input::GetPadButtonUp(GamepadButton button) {
    return !Now().Pad(button) && Before().Pad(button);
}

glm::vec2 Input::mousePosition() { return Now().pointer; }

bool Input::GetMouseButton(int button) { return Now().Mouse(button); }
bool Input::GetMouseButtonDown(int button) {
    return Now().Mouse(button) && !Before().Mouse(button);
}
bool Input::GetMouseButtonUp(int button) {
    return !Now().Mouse(button) && Before().Mouse(button);
}

int Input::touchCount() { return static_cast<int>(Now().touches.size()); }

// The default touch has finger id 0 and phase Began, so it looks like a real one; check
// touchCount() to tell them apart.
Touch Input::GetTouch(int index) {
    const auto& touches = Now().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

float Input::touchSensitivity() { return InputService::Get().touchSensitivity; }

// The negated comparison also catches NaN, which clamp would pass through. So 0, -2 and NaN become
// 1, while 10 becomes 4 and 0.01 becomes 0.1.
void Input::SetTouchSensitivity(float factor) {
    // A damaged setting must not freeze or reverse the controls.
    if (!(factor > 0.f)) factor = 1.f;
    InputService::Get().touchSensitivity = std::clamp(factor, 0.1f, 4.f);
}

// Being in the key or pad set means held, but a named button may be listed as false, so its value
// is tested. Mouse buttons and touches are not looked at directly.
bool Input::anyKey() {
    const InputFrame& f = Now();
    return !f.keys.empty() || !f.pads.empty() ||
           std::any_of(f.buttons.begin(), f.buttons.end(), [](const auto& b) { return b.second; });
}

// Compares item by item, so a new press counts even while something else is held: with A down,
// pressing B gives true for that frame.
bool Input::anyKeyDown() {
    const InputFrame& f = Now();
    const InputFrame& b = Before();
    for (KeyCode k : f.keys)
        if (!b.Key(k)) return true;
    for (GamepadButton p : f.pads)
        if (!b.Pad(p)) return true;
    for (const auto& [name, held] : f.buttons)
        if (held && !b.Button(name)) return true;
    return false;
}

// Sources are told apart by pointer; null or one already listed changes nothing. The list shares
// ownership until the source is removed.
void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (!source) return;
    auto& sources = InputService::Get().sources;
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(std::move(source));
}

void Input::RemoveSource(const std::shared_ptr<InputSource>& source) {
    std::erase(InputService::Get().sources, source);
}

void Input::ClearSources() { InputService::Get().sources.clear(); }

// Refers to the service's own frame, so copy whatever must outlast it.
const InputFrame& Input::current() { return InputService::Get().now; }

}  // namespace rf
