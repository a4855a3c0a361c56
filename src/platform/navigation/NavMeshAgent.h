#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

class NavigationSystem;

// Walks its object over the scene's navmesh toward a destination, steering around
// other agents. While enabled it owns its object's position: each frame it puts the
// transform where the crowd moved it and turns it (about the vertical axis, at most
// `angularSpeed` degrees a second) toward its motion. Game code that moves the
// transform itself puts the agent there (on the nearest navmesh point).
//
// An agent that is not on the navmesh when it wakes (no navmesh, or none near) says so
// once in the log, reports isOnNavMesh() false and ignores destinations. A disabled
// agent leaves the transform alone and forgets its path.
class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    // Heads for the navmesh point nearest `target`; false (and nothing changes) when
    // the agent is off the mesh or no navmesh point lies near the target.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    bool hasPath() const;
    void ResetPath();
    // Puts the agent at the navmesh point nearest `position` (keeping its destination).
    bool Warp(const glm::vec3& position);

    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);

    // A stopped agent slows to a halt and keeps its destination for when it goes on.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    bool isOnNavMesh() const;
    // Along the path, to the destination (or to the nearest reachable point of it).
    float remainingDistance() const;
    glm::vec3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float angularSpeed_ = 120.f;
    float radius_ = 0.5f;
    float height_ = 2.f;
    bool isStopped_ = false;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.f};

    NavigationSystem* system_ = nullptr;
    int index_ = -1;  // in the crowd; -1 while off the mesh
    bool offMeshReported_ = false;
    glm::vec3 lastPlaced_{0.f};  // where the agent last put its transform
};

}  // namespace rf
