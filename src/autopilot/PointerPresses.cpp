/*
 * Compares the mouse button with its state in the last frame and follows fingers by id, so a press
 * begun in one frame can end in a later one. Held buttons are kept as Refs and checked before use,
 * since one may be gone by the time of release.
 */
#include "autopilot/PointerPresses.h"

#include "platform/input/InputFrame.h"
#include "platform/ui/UiPointer.h"

namespace rf {

void PointerPresses::Deliver(const InputFrame& frame) {
    const bool down = frame.mouseButtons[0];
    if (down != mouseWasDown_) {
        const glm::vec2 at = UiPointer::ScreenToReference(frame.pointer);
        if (down) {
            if (Button* button = UiPointer::ButtonAt(at)) {
                mouseHeld_ = button;
                button->PointerDown();
            }
        } else if (Button* button = mouseHeld_.Get()) {
            mouseHeld_ = {};
            button->PointerUp();
            // Pressed on A and released over B, A gets PointerUp and neither is clicked.
            if (UiPointer::ButtonAt(at) == button) button->Click();
        }
        mouseWasDown_ = down;
    }
    for (const Touch& touch : frame.touches) {
        const glm::vec2 at = UiPointer::ScreenToReference(touch.position);
        if (touch.phase == TouchPhase::Began) {
            if (Button* button = UiPointer::ButtonAt(at)) {
                fingers_[touch.fingerId] = button;
                button->PointerDown();
            }
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            auto it = fingers_.find(touch.fingerId);
            // A finger that went down off every button has no entry here.
            if (it == fingers_.end()) continue;
            Button* button = it->second.Get();
            fingers_.erase(it);
            if (!button) continue;
            button->PointerUp();
            // A canceled touch releases its button without a click.
            if (touch.phase == TouchPhase::Ended && UiPointer::ButtonAt(at) == button) button->Click();
        }
    }
}

void PointerPresses::LetGo() {
    if (Button* button = mouseHeld_.Get()) button->PointerUp();
    mouseHeld_ = {};
    mouseWasDown_ = false;
    for (auto& [finger, ref] : fingers_)
        if (Button* button = ref.Get()) button->PointerUp();
    fingers_.clear();
}

}  // namespace rf
