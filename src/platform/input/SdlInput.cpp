#include "platform/input/SdlInput.h"

#include <SDL.h>

namespace rf {
namespace {

struct KeyBinding {
    SDL_Scancode scancode;
    KeyCode key;
};

constexpr KeyBinding kNamedKeys[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space},      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
    {SDL_SCANCODE_TAB, KeyCode::Tab},          {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},       {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},   {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
};

// Letters, digits and function keys run in the same order in both enumerations.
KeyCode KeyOf(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + scancode - SDL_SCANCODE_F1);
    for (const KeyBinding& b : kNamedKeys)
        if (b.scancode == scancode) return b.key;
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
            return -1;
    }
}

}  // namespace

void SdlInput::HandleEvent(const SDL_Event& event, bool takenByUi) {
    switch (event.type) {
        case SDL_KEYDOWN:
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
                if (i == 0) leftPressOnUi_ = takenByUi;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (const int i = MouseIndex(event.button.button); i >= 0) mouseHeld_[i] = false;
            break;
        case SDL_MOUSEMOTION:
            motion_ += glm::vec2(static_cast<float>(event.motion.xrel),
                                 static_cast<float>(event.motion.yrel));
            break;
        default:
            break;
    }
}

void SdlInput::ReleaseAll() {
    keysHeld_.clear();
    mouseHeld_.fill(false);
}

bool SdlInput::Held(int scancode) const {
    return keysHeld_.contains(scancode) || keysTapped_.contains(scancode);
}

void SdlInput::Poll(InputFrame& frame) {
    InputFrame mine;
    for (const std::set<int>* keys : {&keysHeld_, &keysTapped_})
        for (int scancode : *keys)
            if (const KeyCode key = KeyOf(scancode); key != KeyCode::None) mine.keys.insert(key);
    bool mouse[InputFrame::kMouseButtons];
    for (int i = 0; i < InputFrame::kMouseButtons; ++i)
        mine.mouseButtons[i] = mouse[i] = mouseHeld_[i] || mouseTapped_[i];

    const float up = (Held(SDL_SCANCODE_E) || Held(SDL_SCANCODE_PAGEUP)) ? 1.f : 0.f;
    const float down = (Held(SDL_SCANCODE_Q) || Held(SDL_SCANCODE_PAGEDOWN)) ? 1.f : 0.f;
    if (up != down) mine.axes["Up/Down"] = up - down;
    mine.axes["Mouse X"] = motion_.x * kMouseAxisPerPixel;
    // Screen rows grow downwards; the axis grows upwards.
    mine.axes["Mouse Y"] = -motion_.y * kMouseAxisPerPixel;
    if (Held(SDL_SCANCODE_SPACE) || (mouse[0] && !leftPressOnUi_))
        mine.buttons["FireMachineGuns"] = true;
    if (Held(SDL_SCANCODE_F) || mouse[1]) mine.buttons["FireMissile"] = true;
    mine.pointer = pointer_;
    mine.hasPointer = true;
    frame.Merge(mine);

    keysTapped_.clear();
    mouseTapped_.fill(false);
    motion_ = glm::vec2(0.f);
}

}  // namespace rf
