#pragma once

#include "platform/core/Scene.h"
#include "platform/physics/DebugLines.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace rf {

class Collider;
class Rigidbody;

// The physics of one scene, on Bullet: reached as scene.System<PhysicsWorld>().
//
// Each fixed step (0.02 s of game time; none while the time scale is 0) it takes up
// what game code moved, steps the simulation once, writes the dynamic bodies' poses
// back into their transforms, and then hands out the contact calls of the step.
//
// Contact calls. Pairs are per collider pair and are compared step to step: the step
// a pair first touches gives Enter, each later step Stay, the first step without it
// Exit. Each call goes to every component of the collider's object (enabled or not,
// as long as the object is active) and, when the collider belongs to a body on
// another object, to every component of the body's object too; first the lower-
// numbered collider's side, then the other's. Which pairs report:
//  - a trigger with anything (trigger or solid) when at least one of the two has a
//    Rigidbody, dynamic or kinematic: a static trigger sees bodies, a trigger on a
//    kinematic body sees static colliders, two static colliders see nothing;
//  - two solid colliders when at least one is on a dynamic body (kinematic against
//    kinematic or static passes through without a call);
//  - never two colliders of the same body, nor layers set to ignore each other (the
//    solid colliders of a body count with its object's layer).
// A body asleep inside a trigger stays in it: Stay goes on each step. Two solids at
// rest (asleep, or asleep on something static) stay in touch without a Stay call each
// step until one of them wakes, so a sleeping stack costs (almost) nothing.
// Disabling or deactivating a collider ends its pairs: at the next step each partner
// that is still in play gets the Exit call (the disabled collider's own side gets
// none), with no contacts. A partner destroyed by then gets nothing.
// How a scene's world simulates. Every scene starts with these defaults; a scene
// builder may set its own at any time with SetSettings (bodies and colliders already
// in the world take them up too). They are chosen so that resting bodies settle and
// sleep as players expect: a tower of ten 1 m boxes stands and is asleep within 3 s.
struct PhysicsSettings {
    // Solver passes per step: fewer let stacks creep sideways and never come to rest.
    int solverIterations = 10;
    // Friction of every collider and body (Bullet multiplies the two of a contact).
    float friction = 0.6f;
    // A body whose speeds stay under these (m/s, rad/s) for `sleepSeconds` falls
    // asleep: it costs (almost) nothing per step until something touches, moves or
    // pushes it. Bullet's own thresholds (0.8, 1.0) would also stop a body that drifts
    // slowly on purpose; its own wait (2 s) would leave a settled tower awake past 3 s.
    // Bullet keeps the wait for the whole program: the world set last decides it.
    float sleepLinearSpeed = 0.1f;
    float sleepAngularSpeed = 0.1f;
    float sleepSeconds = 1.f;
};

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float fixedDeltaTime) override;

    const PhysicsSettings& settings() const;
    void SetSettings(const PhysicsSettings& settings);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    [[nodiscard]] std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                       LayerMask mask, QueryTriggers triggers);
    [[nodiscard]] bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                               float maxDistance, LayerMask mask, QueryTriggers triggers);
    // The world's own list, valid until its next RaycastAll (see Physics::RaycastAll).
    [[nodiscard]] const std::vector<RaycastHit>& RaycastAll(const glm::vec3& origin,
                                                            const glm::vec3& direction,
                                                            float maxDistance, LayerMask mask,
                                                            QueryTriggers triggers);

    // Outlines of every collider in the world, for a debug view.
    void DrawDebug(DebugLines& out);

    size_t bodyCount() const;
    size_t colliderCount() const;

    struct Impl;  // the Bullet side, in the .cpp

private:
    friend class Collider;
    friend class Rigidbody;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    // Applies flags or mass that change how Bullet treats the body (kinematic, mass,
    // gravity, drag, constraints) at once.
    void Refresh(Rigidbody& b);
    // Builds what joined or changed since the last step (needed before queries and
    // before forces that depend on the body's shape).
    void Flush();
    // Takes up a write of the body's transform made since the last step.
    void Sync(Rigidbody& b);
    void Teleport(Rigidbody& b, const glm::vec3& p, const glm::quat& q);

    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
