#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace rf {

class Button;

// Keyboard and gamepad focus among the buttons on show, for players without a mouse
// or a touch screen. The arrow keys, the d-pad and the left stick move a highlight to
// the nearest shown button in that direction; Return or the pad's A presses it. The
// highlight appears with the first such move and goes when the mouse moves or clicks
// or a finger touches. It runs before the components' Update, so a press it takes
// (KeyShortcut::TakeKey/TakePad) no shortcut takes again.
//
// Only buttons a click on their centre would press take focus (a dialog over a panel
// keeps it inside the dialog), on the front-most canvas that has any, and never on a
// canvas whose `navigation` is off (a running level's controls: there the arrows and
// the stick steer, and with no dialog shown nothing takes focus or a press).
class UiFocus : public EngineModule {
public:
    static UiFocus& Get();

    PhaseSet phases() const override { return PhaseBit(FramePhase::Update); }
    void RunPhase(FramePhase) override;

    // The button drawn with the highlight, or none while the highlight is hidden or
    // its button went out of reach.
    Button* Highlighted();

private:
    Ref<Button> focused_;
    bool shown_ = false;
    glm::vec2 stickBefore_{0.f};
};

}  // namespace rf
