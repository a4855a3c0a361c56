#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rf {

// Moves a part of a model about its own pivot, on game time, so that what the game
// shows moving looks it: a rotor spins (`spin` degrees a second about `axis`), a
// wing beats or a limb swings (`amplitude` degrees either side at `frequency` beats
// a second, starting at `phase` of a beat). With `pace` set, a swing follows how
// fast that object moves over the ground: still when it stands, full at
// `fullSpeed` metres a second and faster beyond, so legs walk as the body goes.
// The part keeps the rest rotation it had when it woke; the motion is added to it.
class PartMotion : public Component {
public:
    glm::vec3 axis{1.f, 0.f, 0.f};
    float spin = 0.f;
    float amplitude = 0.f;
    float frequency = 1.f;
    float phase = 0.f;
    Ref<Transform> pace;
    float fullSpeed = 4.f;

    void Awake() override;
    void Update() override;

private:
    glm::quat rest_{1.f, 0.f, 0.f, 0.f};
    float angle_ = 0.f;  // of the spin, degrees
    float cycle_ = 0.f;  // of the swing, beats
    glm::vec3 lastPace_{0.f};
    bool hasPace_ = false;
};

}  // namespace rf
