#pragma once

#include "platform/core/Component.h"

namespace rf {

// Hides its object `time` seconds of game time after each enabling. Enabling it again
// starts the delay afresh: a call still pending from an earlier showing is dropped,
// so a re-shown object gets its full time.
class DisableObject : public Behaviour {
public:
    float time = 0.f;

    void OnEnable() override;
    void Hide();

    const OpTable* Operations() const override;
};

}  // namespace rf
