#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

// A car of the traffic: with no route it keeps its lane at its own speed along +Z
// (the highway); with a route of two or more waypoints it drives from one to the
// next at its speed, facing where it goes, and round again from the last to the
// first (a city block's loop).
class TrafficCar : public Component {
  public:
    float speed = 14.f;
    float width = 1.9f, length = 4.5f;
    std::vector<glm::vec3> route;
    // The waypoint it drives to.
    size_t next = 0;

    // Puts the car on its route at `at` (a place on the loop), heading for the waypoint
    // after the leg that `at` lies on.
    void PlaceOnRoute(const glm::vec3& at);

    void Update() override;
};

}  // namespace rf
