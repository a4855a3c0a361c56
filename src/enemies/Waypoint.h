#pragma once

#include "platform/core/Component.h"

namespace rf {

// A marker placed while laying out a level: invisible in play (its renderer is
// switched off when it starts).
class Waypoint : public Component {
public:
    void Start() override;
};

}  // namespace rf
