#include "platform/ui/KeyShortcut.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"


namespace rf {
namespace {

// One press reaches one button: a panel shown by the first button's click must not
// take the same press in the same frame (T into the car and straight back out).
// Keys and gamepad buttons are told apart by their own numbering.
bool Consume(int input) { return InputService::Get().pressesTaken.insert(input).second; }

int KeyId(KeyCode key) { return static_cast<int>(key); }
int PadId(GamepadButton pad) { return 1000 + static_cast<int>(pad); }

}  // namespace

bool KeyShortcut::TakeKey(KeyCode key) { return Consume(KeyId(key)); }
bool KeyShortcut::TakePad(GamepadButton pad) { return Consume(PadId(pad)); }

void KeyShortcut::Awake() { button_ = gameObject().GetComponent<Button>(); }

// A key presses what a finger on the button's centre would press: nothing when a
// dialog or a panel lies over it.
bool KeyShortcut::Reachable(const Button& button) const {
    if (!button.IsClickable()) return false;
    const auto* rect = button.GetComponent<RectTransform>();
    return !rect || UiPointer::ButtonAt(rect->WorldRect().center()) == &button;
}

// Two shown buttons may answer the same press (the objective's OK and a power button
// beside it): the one drawn in front takes it, whichever of them runs first.
bool KeyShortcut::OneInFront(bool byKey, bool byPad) const {
    bool found = false;
    Engine::Current().ForEachLiveComponent([&](Component& c) {
        auto* other = dynamic_cast<KeyShortcut*>(&c);
        if (found || !other || other == this || !other->isActiveAndEnabled()) return;
        const bool same = (byKey && other->key == key) || (byPad && other->pad == pad);
        Button* button = other->button_.Get();
        found = same && button && other->Reachable(*button) &&
                UiPointer::DrawnInFront(button->gameObject(), button_->gameObject());
    });
    return found;
}

void KeyShortcut::Update() {
    Button* button = button_.Get();
    if (!button) return;
    const bool keyDown = key != KeyCode::None && Input::GetKeyDown(key);
    const bool padDown = pad != GamepadButton::None && Input::GetPadButtonDown(pad);
    // Consumed only by a button that takes it, so a covered or hidden twin leaves it
    // to the one shown; both pressed together press once.
    if ((keyDown || padDown) && Reachable(*button) && !OneInFront(keyDown, padDown)) {
        const bool keyFresh = keyDown && Consume(KeyId(key));
        const bool padFresh = padDown && Consume(PadId(pad));
        const bool fresh = keyFresh || padFresh;
        if (fresh && !hold) {
            button->Click();
        } else if (fresh && !button->isPressed()) {
            button->PointerDown();
            heldByPad_ = !keyDown;
        }
    }
    if (!hold || !button->isPressed()) return;
    if (heldByPad_ ? Input::GetPadButtonUp(pad) : (key != KeyCode::None && Input::GetKeyUp(key)))
        button->PointerUp();
}

}  // namespace rf
