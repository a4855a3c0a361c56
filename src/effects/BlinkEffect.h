#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace rf {

// A blink rhythm with nothing to blink yet: from the scene start it draws a random
// `time` of 0 to 1 second and waits it (game time), over and over. It changes nothing
// visible; a later look can hang a toggle on its beat.
class BlinkEffect : public Behaviour {
public:
    float time = 0.f;

    void Start() override;

private:
    Routine Blink();
};

}  // namespace rf
