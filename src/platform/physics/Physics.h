#pragma once

#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace rf {

class Collider;

// Layer masks: bit n stands for layer n (0..31); layer 0 is the default layer.
using LayerMask = std::uint32_t;
inline constexpr int kDefaultLayer = 0;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultLayerMask = 1u;

// Whether a query sees trigger colliders (by default it does).
enum class QueryTriggers { Collide, Ignore };

// Queries and settings on the physics world of the active scene.
//
// Queries see colliders where the last physics step left them (and colliders that
// joined since, where they joined): an object moved by game code is found at its new
// place after the next step. Casts do not see a collider that contains their origin
// (a probe cast from inside the caster's own body passes out of it). A cast of
// unlimited length reaches kMaxCastDistance.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxCastDistance = 100000.f;

    // Every collider that overlaps the sphere, once per collider (an object with
    // three colliders inside appears three times), in the order they joined the world.
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, LayerMask layerMask = kAllLayers,
        QueryTriggers triggers = QueryTriggers::Collide);

    // The nearest hit along the ray; false (and `hit` untouched) when there is none.
    [[nodiscard]] static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      RaycastHit& hit, float maxDistance = kInfinity,
                                      LayerMask layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    [[nodiscard]] static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      LayerMask layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit along the ray, nearest first, one per collider. The list is the
    // world's own and keeps its storage from cast to cast: it holds until the next
    // RaycastAll of the scene (walk it, or copy it to keep it).
    [[nodiscard]] static const std::vector<RaycastHit>& RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        LayerMask layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // The first hit on the segment from `from` to `to`.
    [[nodiscard]] static bool Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                                       LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    [[nodiscard]] static bool Linecast(const glm::vec3& from, const glm::vec3& to,
                                       LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

    // Gravity of the active scene's world (each scene starts with (0, -9.81, 0)).
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Whether colliders on layers a and b pass through each other (and report nothing).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace rf
