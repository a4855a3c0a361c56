#pragma once

#include "platform/core/Component.h"

namespace rf {

class CamStats;

// A third-person camera that trails its target at a distance and height taken from
// the target's CamStats (when it is enabled), eases toward the wanted place and
// rotation each physics step, and pulls in to where scenery on the default layer
// blocks the line from the target. A target without CamStats keeps the camera's own
// values; without a target the camera stays where it is.
class CameraSmoothFollow : public Component {
public:
    Ref<Transform> target;
    float distance = 3.f;
    float height = 3.f;
    float damping = 5.f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.f;
    Ref<CamStats> followStats;

    void OnEnable() override;
    void FixedUpdate() override;
};

}  // namespace rf
