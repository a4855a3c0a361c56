#pragma once

#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <set>
#include <vector>

union SDL_Event;

namespace rf {

// The keyboard, mouse, gamepads and touch screen of the game's window. The window
// hands it every event; at the start of the frame it says what is held. A key or
// button pressed and let go between two frames still counts as held for one frame,
// so a quick tap is never lost.
//
// Besides the keys themselves (and what Input makes of them: "Horizontal" and
// "Vertical" from WASD and the arrows, "Cancel" from Escape) it drives the game's
// controls: "Up/Down" from E/Q and PageUp/PageDown, "Mouse X"/"Mouse Y" from mouse
// motion (0.1 per pixel, up positive), "FireMachineGuns" from Space or the left
// button, "FireMissile" from F or the right button. A left press that a UI button
// took does not fire.
//
// A gamepad (SDL's game-controller mapping, plugged in at any time): the left stick
// is "Horizontal"/"Vertical", the right stick "Mouse X"/"Mouse Y" (kStickLook at full
// tilt), and its buttons and triggers (past kTriggerPress) are gamepad buttons
// (Input::GetPadButton), which the game binds to its on-screen buttons. Android's
// Back key is Escape.
//
// Fingers on the screen are touches (Input::GetTouch), one per finger, so that
// several controls are held at once.
class SdlInput : public InputSource {
  public:
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kStickLook = 1.f;
    static constexpr float kTriggerPress = 0.5f;

    // SDL's game-controller button to ours; None for one the game does not use.
    static GamepadButton PadOf(int sdlButton);

    // `takenByUi`: a mouse press that landed on a button of the user interface.
    void HandleEvent(const SDL_Event& event, bool takenByUi = false);
    // The pointer in screen pixels, origin bottom-left.
    void SetPointer(glm::vec2 screenPoint) { pointer_ = screenPoint; }
    // A finger, in screen pixels (origin bottom-left); the window converts SDL's
    // normalised finger positions.
    void TouchDown(long long finger, glm::vec2 screenPoint);
    void TouchMove(long long finger, glm::vec2 screenPoint);
    void TouchUp(long long finger, glm::vec2 screenPoint);
    // Lets go of everything (the window lost the keyboard, a gamepad was pulled out).
    void ReleaseAll();
    int gamepadCount() const { return static_cast<int>(pads_.size()); }

    void Poll(InputFrame& frame) override;

  private:
    bool Held(int scancode) const;
    void PadButton(int button, bool down);

    std::set<int> keysHeld_;
    std::set<int> keysTapped_;
    std::set<GamepadButton> padsHeld_;
    std::set<GamepadButton> padsTapped_;
    std::array<float, 6> stick_{};  // SDL_GameControllerAxis order, -1..1 (triggers 0..1)
    std::map<int, void*> pads_;     // joystick instance id to its open controller
    std::array<bool, InputFrame::kMouseButtons> mouseHeld_{};
    std::array<bool, InputFrame::kMouseButtons> mouseTapped_{};
    bool leftPressOnUi_ = false;
    glm::vec2 motion_{0.f};
    glm::vec2 pointer_{0.f};
    std::map<long long, Touch> touches_;
};

}  // namespace rf
