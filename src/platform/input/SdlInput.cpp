/*
 * Collects SDL events between frames and turns them into one input frame per Poll. Key, pad and
 * mouse presses go into a held and a tapped store; a release clears only the held one, and Poll
 * reads both before emptying the tapped one. Mouse motion and finger movement add up in the same
 * way and start again from zero after each Poll. Held state is kept in SDL's scancodes and is
 * translated to KeyCode only while polling.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

struct KeyBinding {
    SDL_Scancode scancode;
    KeyCode key;
};

constexpr KeyBinding kNamedKeys[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space},      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    // Android's Back key is Escape: it pauses and resumes as Escape does.
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
    {SDL_SCANCODE_TAB, KeyCode::Tab},          {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},       {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},   {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
};

// Letters, digits and function keys run in the same order in both enumerations.
KeyCode KeyOf(int scancode) {
    // The offset from the first letter carries over: SDL_SCANCODE_C is 2 past A, so it gives
    // KeyCode::A + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + scancode - SDL_SCANCODE_1);
    // SDL places 0 after 9, so it cannot share the offset used for 1 to 9.
    if (scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + scancode - SDL_SCANCODE_F1);
    for (const KeyBinding& b : kNamedKeys)
        if (b.scancode == scancode) return b.key;
    // Poll skips None, so an unmapped key never enters the frame's keys. It can still be asked for
    // by scancode through Held.
    return KeyCode::None;
}

// Unity's numbering: 0 left, 1 right, 2 middle; -1 for the others.
int MouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // The event handler drops -1, so extra mouse buttons never index the held and tapped
            // arrays.
            return -1;
    }
}

float DeadZone(float v) {
    if (std::fabs(v) < SdlInput::kStickDeadZone) return 0.f;
    // Rescaled so that the edge of the dead zone is 0 and full tilt stays 1.
    const float sign = v < 0.f ? -1.f : 1.f;
    return sign * (std::fabs(v) - SdlInput::kStickDeadZone) / (1.f - SdlInput::kStickDeadZone);
}

}  // namespace

GamepadButton SdlInput::PadOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        // The triggers are axes in SDL, not buttons, so they are missing here; Poll adds them from
        // stick_.
        default: return GamepadButton::None;
    }
}

void SdlInput::PadButton(int button, bool down) {
    const GamepadButton pad = PadOf(button);
    if (pad == GamepadButton::None) return;
    // A press is noted in both sets and a release leaves the tapped one alone. A button pressed
    // and released between two polls is therefore still in padsTapped_ when Poll looks.
    if (down) {
        padsHeld_.insert(pad);
        padsTapped_.insert(pad);
    } else {
        padsHeld_.erase(pad);
    }
}

void SdlInput::TouchDown(long long finger, glm::vec2 at) {
    Touch& t = touches_[finger];
    // Overwrites whatever an earlier touch with the same finger id left behind, its movement
    // included.
    t = {finger, at, glm::vec2(0.f), TouchPhase::Began};
}

void SdlInput::TouchMove(long long finger, glm::vec2 at) {
    auto it = touches_.find(finger);
    if (it == touches_.end()) return;
    Touch& t = it->second;
    // Moves within one frame add up: from x 10 to 14 and then to 19 gives a delta of 9, not just
    // the last 5.
    t.deltaPosition += at - t.position;
    t.position = at;
    // A new finger that moves before the poll stays Began, so the frame still sees where the touch
    // started.
    if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended) t.phase = TouchPhase::Moved;
}

void SdlInput::TouchUp(long long finger, glm::vec2 at) {
    auto it = touches_.find(finger);
    if (it == touches_.end()) return;
    // The move comes first so that the last stretch counts in the delta; the phase is set after it
    // because TouchMove may write Moved.
    TouchMove(finger, at);
    it->second.phase = TouchPhase::Ended;
}

void SdlInput::HandleEvent(const SDL_Event& event, bool takenByUi) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // When a pad is added, `which` is a device index; when one is removed, it is an
            // instance id. The map is keyed by instance id so that the removal finds its
            // controller.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
            }
            // What the pulled-out pad held is let go, or the robot would run on.
            padsHeld_.clear();
            stick_.fill(0.f);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Axes
            // beyond the six stored are ignored.
            if (event.caxis.axis < stick_.size())
                stick_[event.caxis.axis] = std::clamp(event.caxis.value / 32767.f, -1.f, 1.f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is not a new press: a key let go by ReleaseAll stays up until it is
            // physically pressed again.
            if (event.key.repeat) break;
            keysHeld_.insert(event.key.keysym.scancode);
            keysTapped_.insert(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            keysHeld_.erase(event.key.keysym.scancode);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (const int i = MouseIndex(event.button.button); i >= 0) {
                mouseHeld_[i] = mouseTapped_[i] = true;
                // Decided at the press and kept until the next left press, so dragging off a UI
                // button with the mouse held does not start firing.
                if (i == 0) leftPressOnUi_ = takenByUi;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (const int i = MouseIndex(event.button.button); i >= 0) mouseHeld_[i] = false;
            break;
        case SDL_MOUSEMOTION:
            // Several motion events can arrive in one frame, so they are summed until Poll uses
            // them.
            motion_ += glm::vec2(static_cast<float>(event.motion.xrel),
                                 static_cast<float>(event.motion.yrel));
            break;
        default:
            break;
    }
}

void SdlInput::ReleaseAll() {
    keysHeld_.clear();
    padsHeld_.clear();
    stick_.fill(0.f);
    mouseHeld_.fill(false);
    // Touches are marked rather than erased, so the next Poll reports them once as canceled and
    // then removes them.
    for (auto& [id, touch] : touches_) touch.phase = TouchPhase::Canceled;
}

bool SdlInput::Held(int scancode) const {
    return keysHeld_.contains(scancode) || keysTapped_.contains(scancode);
}

void SdlInput::Poll(InputFrame& frame) {
    InputFrame mine;
    // Two scancodes can give one KeyCode, such as Return and keypad Enter. Because they are held
    // separately, letting go of one keeps Return down while the other is still pressed.
    for (const std::set<int>* keys : {&keysHeld_, &keysTapped_})
        for (int scancode : *keys)
            if (const KeyCode key = KeyOf(scancode); key != KeyCode::None) mine.keys.insert(key);
    bool mouse[InputFrame::kMouseButtons];
    for (int i = 0; i < InputFrame::kMouseButtons; ++i)
        mine.mouseButtons[i] = mouse[i] = mouseHeld_[i] || mouseTapped_[i];

    // Opposite keys cancel out: E with Q gives 1 - 1 = 0, and the axis is then left out of the
    // frame.
    const float up = (Held(SDL_SCANCODE_E) || Held(SDL_SCANCODE_PAGEUP)) ? 1.f : 0.f;
    const float down = (Held(SDL_SCANCODE_Q) || Held(SDL_SCANCODE_PAGEDOWN)) ? 1.f : 0.f;
    if (up != down) mine.axes["Up/Down"] = up - down;
    // Stick rows grow downwards as screen rows do; the axes grow upwards.
    const float look = kStickLook;
    // Mouse and right stick add up on one axis: 30 pixels of motion with the stick at 0.6 give 30
    // * 0.1 + 0.5 = 3.5.
    mine.axes["Mouse X"] = motion_.x * kMouseAxisPerPixel +
                           DeadZone(stick_[SDL_CONTROLLER_AXIS_RIGHTX]) * look;
    mine.axes["Mouse Y"] = -motion_.y * kMouseAxisPerPixel -
                           DeadZone(stick_[SDL_CONTROLLER_AXIS_RIGHTY]) * look;
    if (const float x = DeadZone(stick_[SDL_CONTROLLER_AXIS_LEFTX]); x != 0.f)
        mine.axes["Horizontal"] = x;
    if (const float y = DeadZone(stick_[SDL_CONTROLLER_AXIS_LEFTY]); y != 0.f)
        mine.axes["Vertical"] = -y;
    mine.pads.insert(padsHeld_.begin(), padsHeld_.end());
    mine.pads.insert(padsTapped_.begin(), padsTapped_.end());
    // Triggers are compared raw, without the dead zone. With the threshold at 0.5, a value of
    // 16384 out of 32767 is the first that counts as pressed.
    if (stick_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] >= kTriggerPress) mine.pads.insert(GamepadButton::RightTrigger);
    if (stick_[SDL_CONTROLLER_AXIS_TRIGGERLEFT] >= kTriggerPress) mine.pads.insert(GamepadButton::LeftTrigger);
    // Space fires whatever the pointer is on; only the left button is held back by a press on the
    // UI.
    if (Held(SDL_SCANCODE_SPACE) || (mouse[0] && !leftPressOnUi_)) mine.buttons["FireMachineGuns"] = true;
    if (Held(SDL_SCANCODE_F) || mouse[1]) mine.buttons["FireMissile"] = true;
    for (auto& [id, touch] : touches_) mine.touches.push_back(touch);
    mine.pointer = pointer_;
    mine.hasPointer = true;
    frame.Merge(mine);

    // What lasts one frame is dropped only after the merge; clearing it earlier would lose quick
    // taps.
    keysTapped_.clear();
    padsTapped_.clear();
    mouseTapped_.fill(false);
    motion_ = glm::vec2(0.f);
    // A lifted finger is seen once as ended; the others stand still until they move.
    for (auto it = touches_.begin(); it != touches_.end();) {
        Touch& t = it->second;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // erase returns the next entry, so the loop must not advance again on this path.
            it = touches_.erase(it);
            continue;
        }
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
        ++it;
    }
}

}  // namespace rf
