#pragma once

#include "platform/core/Component.h"

namespace rf {

// A gentle jelly pulse of a button: from the scene start a squash run whose end (or `delayTime`
// seconds of game time) starts the endless second phase.
class jellyeffect : public Behaviour {
public:
    float delayTime = 0.f;

    void Start() override;
    void scaleeffect();

    const OpTable* Operations() const override;
};

}  // namespace rf
