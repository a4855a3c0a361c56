#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiRegistry.h"

namespace rf {

void Button::AddListener(std::function<void()> listener) {
    if (listener) click_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { click_.clear(); }

void Button::AddPointerDownListener(std::function<void()> listener) {
    if (listener) down_.push_back(std::move(listener));
}

void Button::AddPointerUpListener(std::function<void()> listener) {
    if (listener) up_.push_back(std::move(listener));
}

bool Button::IsClickable() const {
    return interactable && enabled() && gameObject().activeInHierarchy();
}

void Button::RunAll(const std::vector<std::function<void()>>& listeners) {
    // A copy: a listener may add, remove or destroy while the others wait their turn.
    const std::vector<std::function<void()>> copy = listeners;
    for (const auto& listener : copy) listener();
}

bool Button::Click() {
    if (!IsClickable()) return false;
    RunAll(click_);
    return true;
}

void Button::PointerDown() {
    if (!IsClickable() || pressed_) return;
    pressed_ = true;
    RunAll(down_);
}

void Button::PointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    RunAll(up_);
}

void Button::OnEnable() {
    UiRegistry::Get().buttons.Add(*this, pointerSlot_);
    UiFocus::Get();  // a screen with buttons can be worked by keys and pad alone
}

void Button::OnDisable() {
    // A hidden button cannot be held; its up listeners are not called, as no pointer
    // is released on it.
    pressed_ = false;
    pointerSlot_.Leave();
}

}  // namespace rf
