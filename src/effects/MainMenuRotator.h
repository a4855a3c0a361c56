#pragma once

#include "platform/core/Component.h"

namespace rf {

// A menu prop that spins about its own z axis at 81 degrees per second of game time.
class MainMenuRotator : public Component {
public:
    void Update() override;
};

}  // namespace rf
