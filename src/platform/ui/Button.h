#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace rf {

// A pressable UI element. Click listeners run in the order they were added; the
// list is copied before it runs, so a listener may hide, destroy or rewire buttons.
class Button : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    void AddPointerDownListener(std::function<void()> listener);
    void AddPointerUpListener(std::function<void()> listener);

    // Runs the click listeners when the button is interactable, enabled and on an
    // object active in the hierarchy; returns whether they ran.
    bool Click();
    // A held press (fire buttons, pedals): down is refused like a click; up is
    // delivered only after a down that was accepted.
    void PointerDown();
    void PointerUp();
    bool isPressed() const { return pressed_; }

    // Whether a click would be accepted now.
    bool IsClickable() const;
    size_t listenerCount() const { return click_.size(); }

    // A pointer target exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot pointerSlot_;
    static void RunAll(const std::vector<std::function<void()>>& listeners);

    std::vector<std::function<void()>> click_;
    std::vector<std::function<void()>> down_;
    std::vector<std::function<void()>> up_;
    bool pressed_ = false;
};

}  // namespace rf
