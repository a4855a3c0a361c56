#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

// Keeps a traffic car from the object pool at each of its points while it is shown:
// a car that went back to its pool (destroyed by the player) is brought back
// `respawnDelay` seconds later, whole again. Pooled cars pay no points, as the game
// has it for traffic that comes from a pool.
//
// With a route (two or more waypoints of a closed loop), each car it places drives
// the loop with the traffic package's car at `speed`, from its point on; the points
// are then places on the loop.
class TrafficCarSpawner : public Behaviour {
public:
    Prefab car;
    std::vector<Ref<Transform>> points;
    float respawnDelay = 10.f;
    std::vector<glm::vec3> route;
    float speed = 8.f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Check();

    struct Slot {
        Ref<GameObject> car;
        float goneFor = 0.f;
    };
    std::vector<Slot> slots_;
};

}  // namespace rf
