#pragma once

#include "platform/core/Component.h"

namespace rf {

// The weapon package's homing launcher: launches missiles that steer towards a target
// while `homing` is on and fly straight while it is off. The level switches the
// switch with the game's state (off during pause, defeat and high levels' start).
class HomingLauncher : public Component {
public:
    bool homing = true;
    Ref<GameObject> target;
};

}  // namespace rf
