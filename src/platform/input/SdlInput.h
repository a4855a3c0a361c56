#pragma once

#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

#include <glm/glm.hpp>

#include <array>
#include <set>

union SDL_Event;

namespace rf {

// The keyboard and mouse of the game's window. The window hands it every key, button
// and motion event; at the start of the frame it says what is held. A key or button
// pressed and let go between two frames still counts as held for one frame, so a
// quick tap is never lost.
//
// Besides the keys themselves (and what Input makes of them: "Horizontal" and
// "Vertical" from WASD and the arrows, "Cancel" from Escape) it drives the game's
// controls: "Up/Down" from E/Q and PageUp/PageDown, "Mouse X"/"Mouse Y" from mouse
// motion (0.1 per pixel, up positive), "FireMachineGuns" from Space or the left
// button, "FireMissile" from F or the right button. A left press that a UI button
// took does not fire.
class SdlInput : public InputSource {
  public:
    static constexpr float kMouseAxisPerPixel = 0.1f;

    // `takenByUi`: a mouse press that landed on a button of the user interface.
    void HandleEvent(const SDL_Event& event, bool takenByUi = false);
    // The pointer in screen pixels, origin bottom-left.
    void SetPointer(glm::vec2 screenPoint) { pointer_ = screenPoint; }
    // Lets go of everything (the window lost the keyboard).
    void ReleaseAll();

    void Poll(InputFrame& frame) override;

  private:
    bool Held(int scancode) const;

    std::set<int> keysHeld_;
    std::set<int> keysTapped_;
    std::array<bool, InputFrame::kMouseButtons> mouseHeld_{};
    std::array<bool, InputFrame::kMouseButtons> mouseTapped_{};
    bool leftPressOnUi_ = false;
    glm::vec2 motion_{0.f};
    glm::vec2 pointer_{0.f};
};

}  // namespace rf
