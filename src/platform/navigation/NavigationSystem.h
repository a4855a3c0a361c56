#pragma once

#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/physics/DebugLines.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace rf {

class NavMeshAgent;
class NavMeshObstacle;

// The navmesh of one scene and the crowd that moves its agents, on Recast and
// DetourCrowd: reached as scene.System<NavigationSystem>().
//
// Geometry: every enabled, solid collider on an active object with no enabled
// Rigidbody on it or above it (unless its navigationStatic is switched off), and
// every enabled NavMeshGeometry. Spheres and capsules count as their boxes. The mesh is
// built once from the geometry as it stands; Build() builds it again.
//
// Kept: a layout's navmesh is built by Recast once and kept (NavMeshCache), keyed by
// the geometry and settings the build is fed; a later build of the same layout takes
// the kept one, a changed layout is built afresh.
//
// When: a scene builder that calls BuildOnLoad() has the mesh built while the scene
// loads (one slice of tiles per frame of an async load, which drives its progress).
// Otherwise the mesh is built at once when the scene's first agent wakes.
//
// Agents move after Update and delayed calls, once per frame, by the frame's game
// time: nothing moves while the time scale is 0.
class NavigationSystem final : public SceneSystem {
public:
    explicit NavigationSystem(Scene& scene);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // For a scene builder: the scene being built gets its navmesh while it loads.
    static NavigationSystem& BuildOnLoad(const NavMeshBuildSettings& settings = {});

    // Read when a build starts.
    NavMeshBuildSettings settings;

    float LoadStep() override;
    void AfterUpdate(float deltaTime) override;

    // Builds the navmesh now from the scene's geometry and places every agent anew.
    void Build();
    bool hasNavMesh() const;
    int tileCount() const;
    // The key of the layout the navmesh was last built (or taken) for.
    std::uint64_t layoutKey() const;

    // The nearest point of the navmesh within `maxDistance` of `point`.
    [[nodiscard]] bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh,
                                      float maxDistance) const;
    // The corners of the shortest way over the navmesh from `from` to `to` (each snapped
    // to the mesh within `maxDistance`), first corner the start, last the end or the
    // nearest reachable point to it. False, with no corners, when either end is off the
    // mesh or there is no navmesh.
    [[nodiscard]] bool FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners, float maxDistance = 4.f) const;

    // Navmesh polygon edges, agent paths and obstacles, for a debug view.
    void DrawDebug(DebugLines& out) const;

    struct Impl;  // the Detour side, in the .cpp

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    bool RequestMove(NavMeshAgent& agent);
    void Stop(NavMeshAgent& agent);
    void UpdateParameters(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const glm::vec3& where);
    bool AgentOnMesh(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
