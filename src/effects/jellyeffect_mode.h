#pragma once

#include "platform/core/Component.h"

namespace rf {

// The stronger, quicker jelly pulse of the mode buttons: from the scene start a squash run whose end (or `delayTime`
// seconds of game time) starts the endless second phase.
class jellyeffect_mode : public Behaviour {
public:
    float delayTime = 0.f;

    void Start() override;
    void scaleeffect();

    const OpTable* Operations() const override;
};

}  // namespace rf
