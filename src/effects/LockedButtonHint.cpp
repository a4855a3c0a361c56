/*
 * Polls the mouse and touches each frame and tests the button's rectangle itself instead of
 * waiting for a click event. A press that begins on the locked button shows the message.
 */
#include "effects/LockedButtonHint.h"

#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"

namespace rf {

// A disabled or hidden button does not count as locked, so only one that is present but not
// interactable gives the hint.
bool LockedButtonHint::Locked() const {
    const Button* button = GetComponent<Button>();
    return button && button->enabled() && gameObject().activeInHierarchy() && !button->interactable;
}

void LockedButtonHint::Update() {
    if (message.empty() || !Locked()) return;
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // Only where nothing clickable lies over the button (a dialog in front takes it).
    auto pressedHere = [&](glm::vec2 screen) {
        const glm::vec2 at = UiPointer::ScreenToReference(screen);
        return rect->WorldRect().Contains(at) && !UiPointer::ButtonAt(at);
    };
    bool pressed = Input::GetMouseButtonDown(0) && pressedHere(Input::mousePosition());
    // The loop ends at the first hit, so a mouse press and several fingers in one frame give a
    // single toast.
    for (int i = 0; i < Input::touchCount() && !pressed; ++i) {
        const Touch touch = Input::GetTouch(i);
        pressed = touch.phase == TouchPhase::Began && pressedHere(touch.position);
    }
    if (pressed) Device::ShowToast(message, false);
}

}  // namespace rf
