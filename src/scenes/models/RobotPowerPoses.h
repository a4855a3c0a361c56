#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace rf {

class Animator;

// Moves the robot model's parts through its powers, as the "Powers" layer of the
// robot's animator plays them: the ground blast raises both arms and slams them
// down, the flying hit leans the body forward with the fists ahead, the throw winds
// the right arm back and hurls it with a kick, the spin turns the whole model with
// the arms out. Applied after the walk (PartMotion) each frame; outside a power the
// parts are left to it, and the model's own turn is put back.
class RobotPowerPoses : public Component {
public:
    void Start() override;
    void LateUpdate() override;

    enum Part { Model, LeftArm, RightArm, LeftLeg, RightLeg, Head, kParts };

private:
    void Pose(Part part, glm::vec3 degrees);

    Ref<Animator> animator_;
    int layer_ = -1;
    std::array<Ref<Transform>, kParts> parts_{};
    std::array<glm::quat, kParts> rest_{};
    bool posed_ = false;
};

}  // namespace rf
