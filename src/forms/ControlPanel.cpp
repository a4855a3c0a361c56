/*
 * Turns polled key state into one list per physics step for the listeners, then handles the music
 * key separately.
 */
#include "forms/ControlPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/packages/TouchControls.h"

namespace rf {

void ControlPanel::FixedUpdate() {
    std::vector<PressedKeyCode> held;
    const auto codes = keyCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (CrossPlatformInput::GetKey(codes[i])) held.push_back(static_cast<PressedKeyCode>(i));
    const auto listeners = KeyPressed;  // a listener may unsubscribe
    for (const auto& listener : listeners)
        if (listener) listener(held);
    // The volume test makes a held key start the music once, not every step.
    if (CrossPlatformInput::GetKey(MusicOffOn) && MusicSound && MusicSound->volume != 1.f) {
        MusicSound->volume = 1.f;
        MusicSound->Play();
    }
}

}  // namespace rf
