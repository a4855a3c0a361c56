#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

// The victory display: when shown, it shows the model of the chosen robot
// ("VehicleIndex", 0 when unset) among `treerobot` and switches on the victory camera.
class ActiveRobot : public Component {
public:
    std::vector<Ref<GameObject>> treerobot;
    Ref<GameObject> victorycam;
    int robotselection = 0;

    void OnEnable() override;
};

}  // namespace rf
