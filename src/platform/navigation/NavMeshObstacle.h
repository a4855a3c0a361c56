#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

class NavigationSystem;

// Marks a moving thing that agents should not walk through (a parked car). It has an
// enable switch and a box; it does not cut the navmesh: agents' paths ignore it, and
// the debug view outlines it.
class NavMeshObstacle final : public Component {
public:
    ~NavMeshObstacle() override;

    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
};

}  // namespace rf
