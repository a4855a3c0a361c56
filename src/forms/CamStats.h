#pragma once

#include "platform/core/Component.h"

namespace rf {

// A follow camera's settings for one target (a player form).
class CamStats : public Component {
public:
    float distance = 3.f;
    float height = 3.f;
    float rotationDamping = 10.f;
    float heightDamping = 5.f;
};

}  // namespace rf
