#pragma once

#include "platform/core/Component.h"

namespace rf {

// A blast that throws nearby bodies about when it starts: an explosion force of
// `power` with an upward lift of 3 on every body with a collider within `radius`
// (once per collider), then the blast removes itself 3 s later.
class DestroyBlastEnemies : public Component {
public:
    float radius = 5.f;
    float power = 10.f;

    void Start() override;
    // Removes the blast at once (animation events, scene wiring).
    void Destroy();

    const OpTable* Operations() const override;
};

}  // namespace rf
