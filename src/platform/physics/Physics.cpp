/*
 * Answers static queries and settings by passing each call to the physics world of whichever scene
 * is active at that moment. No state is kept here, so after a change of active scene the next call
 * goes to the new scene's world. Overloads without a hit run the ones with a hit on a throwaway
 * result, and a segment cast becomes a ray cast limited to the segment's length.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

namespace rf {
namespace {
PhysicsWorld& ActiveWorld() { return SceneManager::GetActiveScene().System<PhysicsWorld>(); }
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              LayerMask layerMask, QueryTriggers triggers) {
    return ActiveWorld().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    return ActiveWorld().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

const std::vector<RaycastHit>& Physics::RaycastAll(const glm::vec3& origin,
                                                   const glm::vec3& direction, float maxDistance,
                                                   LayerMask layerMask, QueryTriggers triggers) {
    return ActiveWorld().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                       LayerMask layerMask, QueryTriggers triggers) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Equal end points give no direction to cast along, so the answer is false and `hit` keeps
    // what it held. Written as a negation, the test turns away a NaN length too.
    if (!(length > 0.f)) return false;
    // d goes in unnormalized, with its length as the limit: from (1, 0, 0) to (4, 4, 0) gives d =
    // (3, 4, 0) and a limit of 5.
    return Raycast(from, d, hit, length, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& from, const glm::vec3& to, LayerMask layerMask,
                       QueryTriggers triggers) {
    RaycastHit hit;
    return Linecast(from, to, hit, layerMask, triggers);
}

glm::vec3 Physics::gravity() { return ActiveWorld().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { ActiveWorld().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    ActiveWorld().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return ActiveWorld().GetIgnoreLayerCollision(a, b);
}

}  // namespace rf
