/*
 * Merges on-screen controls with device input. The controls write axis values, held button names
 * and keys into one CrossPlatformInput service, and the getters combine that store with Input when
 * they are called. Nothing in the store expires by itself: an axis keeps its last value and a name
 * stays held until someone writes again, so the controls let go in OnDisable as well as on pointer
 * release. The button-like controls share one wiring helper, while the joystick polls touches and
 * the mouse itself.
 */
#include "platform/packages/TouchControls.h"

#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>

namespace rf {

CrossPlatformInput& CrossPlatformInput::Get() {
    return Engine::Current().Service<CrossPlatformInput>();
}

void CrossPlatformInput::BeginFrame() {
    // Press edges come from comparing the held names with those of the previous call. A name held
    // since then is in pressed_ until the next call, and one pressed and released between two
    // calls leaves no edge.
    pressed_.clear();
    for (const std::string& name : held_)
        if (!heldBefore_.contains(name)) pressed_.insert(name);
    heldBefore_ = held_;
}

void CrossPlatformInput::SetAxis(std::string_view name, float value) {
    Get().axes_[std::string(name)] = std::clamp(value, -1.f, 1.f);
}
// Held names are a set, not a count: two presses of one name followed by one release leave it up.
void CrossPlatformInput::SetButtonDown(std::string_view name) { Get().held_.emplace(name); }
void CrossPlatformInput::SetButtonUp(std::string_view name) {
    auto& self = Get();
    if (auto it = self.held_.find(name); it != self.held_.end()) self.held_.erase(it);
}
void CrossPlatformInput::PressKey(KeyCode key) { Get().keys_.insert(key); }
void CrossPlatformInput::ReleaseKey(KeyCode key) { Get().keys_.erase(key); }

float CrossPlatformInput::GetAxis(std::string_view name) {
    const auto& self = Get();
    const float device = Input::GetAxis(name);
    auto it = self.axes_.find(name);
    const float screen = it == self.axes_.end() ? 0.f : it->second;
    // The sign survives the comparison: screen -0.8 against device 0.5 reads -0.8. On a tie the
    // device value is returned.
    return std::abs(screen) > std::abs(device) ? screen : device;
}
bool CrossPlatformInput::GetButton(std::string_view name) {
    return Get().held_.contains(name) || Input::GetButton(name);
}
bool CrossPlatformInput::GetButtonDown(std::string_view name) {
    return Get().pressed_.contains(name) || Input::GetButtonDown(name);
}
bool CrossPlatformInput::GetKey(KeyCode key) { return Get().keys_.contains(key) || Input::GetKey(key); }

void VirtualJoystick::PointerDown(glm::vec2 referencePoint) {
    held_ = true;
    Drag(referencePoint);
}

void VirtualJoystick::Drag(glm::vec2 referencePoint) {
    if (!held_) return;
    glm::vec2 centre{0.f};
    if (auto* rect = GetComponent<RectTransform>()) centre = rect->WorldRect().center();
    // With radius 90 and sensitivity 1, a pointer 45 pixels right of the centre gives 0.5. The
    // lower bound on the radius prevents a division by zero.
    glm::vec2 v = (referencePoint - centre) / std::max(radius, 1.f) * Input::touchSensitivity();
    // Only longer offsets are shortened, so the direction is kept and small movements stay
    // proportional.
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    value_ = v;
    Publish();
}

void VirtualJoystick::PointerUp() {
    held_ = false;
    value_ = glm::vec2(0.f);
    Publish();
}

void VirtualJoystick::Update() {
    // A finger that touches down on the pad takes it and steers until it lifts;
    // other fingers (on the buttons) leave it alone.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        const glm::vec2 at = UiPointer::ScreenToReference(touch.position);
        // Only a free pad can be taken, and only by a touch that begins now; a finger sliding in
        // from elsewhere does not grab it.
        if (finger_ < 0 && !pointerHeld_ && touch.phase == TouchPhase::Began) {
            auto* rect = GetComponent<RectTransform>();
            if (rect && rect->WorldRect().Contains(at) && gameObject().activeInHierarchy()) {
                finger_ = touch.fingerId;
                PointerDown(at);
            }
        } else if (touch.fingerId == finger_) {
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                finger_ = -1;
                PointerUp();
            } else {
                Drag(at);
            }
        }
    }
    if (finger_ >= 0) {
        bool present = false;
        // A finger may drop out of the touch list without its Ended or Canceled phase being seen
        // here. Without this search the pad would stay held and keep steering.
        for (int i = 0; i < Input::touchCount(); ++i) present |= Input::GetTouch(i).fingerId == finger_;
        if (!present) {
            finger_ = -1;
            PointerUp();
        }
        // Written again every frame while held, so a value that something else put on these axes
        // does not outlast the frame.
        if (held_) Publish();
        // While a finger has the pad, the mouse is not consulted.
        return;
    }
    // The mouse takes the pad when pressed on it.
    const glm::vec2 at = UiPointer::ScreenToReference(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        auto* rect = GetComponent<RectTransform>();
        if (rect && rect->WorldRect().Contains(at) && gameObject().activeInHierarchy()) {
            pointerHeld_ = true;
            PointerDown(at);
        }
    } else if (pointerHeld_ && Input::GetMouseButton(0)) {
        // Dragging goes on outside the pad's rectangle, since only the initial press is tested
        // against it.
        Drag(at);
    } else if (pointerHeld_) {
        pointerHeld_ = false;
        PointerUp();
    }
    if (held_) Publish();
}

void VirtualJoystick::OnDisable() {
    finger_ = -1;
    PointerUp();
}

void VirtualJoystick::Publish() const {
    // The knob follows the limited value, not the pointer: at value (0.5, 0) and radius 90 it sits
    // 45 pixels right, and it never goes further out than the radius.
    if (RectTransform* k = knob.Get()) k->anchoredPosition = value_ * radius;
    CrossPlatformInput::SetAxis(horizontalAxisName, value_.x);
    CrossPlatformInput::SetAxis(verticalAxisName, value_.y);
}

namespace {
// Wires a held on-screen control to the pointer listeners of the button beside it.
template <typename T>
void WireHeld(T& control) {
    if (auto* button = control.template GetComponent<Button>()) {
        // The button keeps these listeners and may call them after the control is gone, so they
        // hold a Ref and look it up at each call instead of capturing the control directly.
        Ref<T> self(&control);
        button->AddPointerDownListener([self] {
            if (T* live = self.Get()) live->Press();
        });
        button->AddPointerUpListener([self] {
            if (T* live = self.Get()) live->Release();
        });
    }
}
}  // namespace

void AxisTouchButton::Start() { WireHeld(*this); }
void AxisTouchButton::Press() {
    held_ = true;
    CrossPlatformInput::SetAxis(axisName, axisValue);
}
void AxisTouchButton::Release() {
    // OnDisable calls this on idle buttons too. Without the check, disabling an idle climb button
    // would zero the axis while the descend button holds it.
    if (!held_) return;
    held_ = false;
    CrossPlatformInput::SetAxis(axisName, 0.f);
}
void AxisTouchButton::OnDisable() { Release(); }

void ButtonHandler::Start() { WireHeld(*this); }
void ButtonHandler::Press() {
    held_ = true;
    CrossPlatformInput::SetButtonDown(Name);
}
void ButtonHandler::Release() {
    // An idle handler must not let go of a name that another handler is holding.
    if (!held_) return;
    held_ = false;
    CrossPlatformInput::SetButtonUp(Name);
}
void ButtonHandler::OnDisable() { Release(); }

void TouchKeyButton::Start() { WireHeld(*this); }
void TouchKeyButton::Press() {
    held_ = true;
    CrossPlatformInput::PressKey(key);
}
void TouchKeyButton::Release() {
    // The same holds for keys: only a button that pressed its key takes it out of the shared set.
    if (!held_) return;
    held_ = false;
    CrossPlatformInput::ReleaseKey(key);
}
void TouchKeyButton::OnDisable() { Release(); }

}  // namespace rf
