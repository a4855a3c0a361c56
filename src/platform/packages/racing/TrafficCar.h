#pragma once

#include "platform/core/Component.h"

namespace rf {

// A car of the highway's traffic: keeps its lane at its own speed along +Z.
class TrafficCar : public Component {
public:
    float speed = 14.f;
    float width = 1.9f, length = 4.5f;

    void Update() override;
};

}  // namespace rf
