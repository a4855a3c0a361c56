#pragma once

#include "platform/core/Component.h"

namespace rf {

// The ramming check of a player vehicle: a collision faster than 0.5 m/s costs an
// enemy robot 150 and a traffic car 100; slower touches do nothing. While enabled it
// shows `robotTranform`.
class MagnitudeCollission : public Component {
public:
    static constexpr float kMinimumSpeed = 0.5f;

    Ref<GameObject> robotTranform;

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace rf
