#pragma once

#include "platform/core/Component.h"

namespace rf {

class VehicleCamera;

// A car's own placement of the vehicle package's follow camera, set each time the
// player turns into this car; `Nitro` is the flame the nitro button shows on it.
class AutoTorvo_Camera : public Component {
public:
    Ref<VehicleCamera> camera;
    float distance = 7.f;
    float height = 3.f;
    float TPSOffsetY = 1.f;
    Ref<GameObject> Nitro;

    void OnEnable() override;
};

}  // namespace rf
