#pragma once

// The physics world's bookkeeping, shared by the physics .cpp files only. Bullet's
// types are forward-declared here; the files that touch them include Bullet.

#include "platform/core/PooledAllocator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DebugLines.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btCompoundShape;
class btRigidBody;
class btTriangleMesh;

namespace rf {

class GameObject;
class Rigidbody;
class Transform;

struct BulletDelete {
    void operator()(btCollisionObject* p) const;
    void operator()(btRigidBody* p) const;
    void operator()(btCollisionShape* p) const;
    void operator()(btCompoundShape* p) const;
    void operator()(btTriangleMesh* p) const;
};
template <typename T>
using BulletPtr = std::unique_ptr<T, BulletDelete>;

// What a Bullet collision object stands for (its user index).
enum class ProxyKind : int { Unknown = 0, Body = 1, Collider = 2 };

enum class BodyClass { Dynamic, Kinematic, Static };

struct BodyRecord;

// The records' lists live in the engine's shared pools, and the records in pools of
// their own (see ComponentPool): a world that reaches a new high of bodies, colliders
// or followed transforms takes slots from a chunk, not one allocation each.
using RecordList = std::vector<ColliderRecord*, PooledAllocator<ColliderRecord*>>;

struct ColliderRecord : PoolAllocated<ColliderRecord> {
    Collider* collider = nullptr;
    std::uint32_t id = 0;  // order of joining; pairs and query results are sorted by it
    size_t slot = 0;       // index in the world's list
    bool dirty = true;     // to be (re)built at the next flush
    bool trigger = false;
    ColliderShape desc;
    glm::vec3 scale{1.f};  // the object's scale the shape was built for
    int layer = 0;
    BulletPtr<btCollisionShape> shape;  // none while the shape is invalid
    BulletPtr<btTriangleMesh> meshData;
    // Its own collision object: a static collider, or a trigger riding on a body.
    BulletPtr<btCollisionObject> object;
    BodyRecord* body = nullptr;  // the body it belongs to, if any
    glm::vec3 localPosition{0.f};  // pose in the body's frame
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    // The last transform write taken up: the object's world serial, or on a body the
    // newest write between the collider and the body (see RelativeSerial).
    std::uint64_t stamp = 0;
};

struct BodyRecord : PoolAllocated<BodyRecord> {
    Rigidbody* body = nullptr;
    size_t slot = 0;
    BulletPtr<btRigidBody> rb;
    BulletPtr<btCompoundShape> compound;
    btCollisionShape* placeholder = nullptr;  // a body without solid colliders (the world's)
    RecordList solids;                        // in compound child order
    RecordList triggers;
    BodyClass cls = BodyClass::Dynamic;
    bool shapeDirty = true;
    bool inWorld = false;
    bool awake = true;  // Bullet's activation as the last step left it (dynamic bodies)
    int layer = 0;
    std::uint64_t stamp = 0;  // the transform's world serial last taken up
    glm::vec3 preVelocity{0.f};  // at the start of the last step, for contact speeds
    glm::vec3 preAngularVelocity{0.f};
    glm::vec3 pendingAngularAcceleration{0.f};
};

// What the world keeps of one transform it follows (its MoveList data): the body on
// its object and the colliders there. A step takes up only the transforms that moved.
struct TransformLink : PoolAllocated<TransformLink> {
    BodyRecord* body = nullptr;
    RecordList colliders;
};

// What the world's parts tell each other between steps.
struct WorldMarks {
    bool dirty = false;  // something joined or changed: build it at the next flush
    // Whether the pairs the last harvest held at rest must be looked at again:
    // something woke, fell asleep, or the world changed (see ContactHarvest).
    bool holdsStale = true;
    float stepLength = 0.02f;
    // Static solids moved since the last step, awake for the next one only.
    std::vector<btCollisionObject*> wokenStatics;
};

// The newest write of `t` and its parents up to (not including) `stop`: it grows
// whenever game code moves, turns, scales or re-parents anything on that stretch.
// Read only for colliders whose transform moved.
std::uint64_t RelativeSerial(const Transform& t, const Transform* stop);

// The enabled body a collider belongs to: the nearest Rigidbody on its object or
// above it that is active and enabled. Mesh colliders belong to none.
Rigidbody* FindAttachedBody(const Collider& c);

// The object's layer, 0..31; a layer outside counts as 0 (with one log line).
int LayerOf(const GameObject& o);
// The collider a manifold point or ray hit on `o` stands for; `childIndex` is the
// compound child when the body is built from several colliders.
ColliderRecord* ResolveCollider(const btCollisionObject* o, int childIndex);
bool QueryAdmits(const ColliderRecord& rec, LayerMask mask, QueryTriggers triggers);
bool QueryAdmitsObject(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers);

// Bullet objects from the components' settings (PhysicsSetup.cpp).
BulletPtr<btCollisionShape> MakeBulletShape(const ColliderShape& d, const glm::vec3& scale,
                                            BulletPtr<btTriangleMesh>& meshOut);
float DampingFor(float drag, float stepLength);
// Puts the body's settings into Bullet, re-adding the body to the world when its
// class (dynamic, kinematic, static) changes so that its pairs are sorted anew. A
// body waiting for its shape (shapeDirty) joins the world only when that is built.
void ApplyBodySettings(BodyRecord& rec, btDiscreteDynamicsWorld& world, float stepLength,
                       bool readd = false);
// The collider's pose `p`, `q` (world) in the body's frame.
void SetLocalPose(ColliderRecord& rec, const BodyRecord& body, const glm::vec3& p,
                  const glm::quat& q);
// A standing solid (a static collider that is no trigger) lives in the world's
// broadphase only, not in the list of objects the step walks: it pairs, collides and
// answers queries as any object does, but the step's walks over every object (bounds,
// islands, kinematic poses) do not visit it, so standing props cost nothing per step.
// Its bounds are set when game code moves it. RemoveObject takes either kind out.
void AddStandingObject(btCollisionWorld& world, btCollisionObject& o);
void RemoveObject(btCollisionWorld& world, btCollisionObject& o);
// Takes the object out of the world and puts it back, so that its pairs are admitted
// anew (after a change of the rules that admit them).
void ReAddObject(btDiscreteDynamicsWorld& world, btCollisionObject& o);
void ReAddBody(btDiscreteDynamicsWorld& world, BodyRecord& b);
// Gives the body the shape of its solid colliders (one shape, or a compound).
void RebuildBodyShape(BodyRecord& rec, btDiscreteDynamicsWorld& world, float stepLength);

// Queries on a world (PhysicsQueries.cpp); bounds must be up to date.
std::vector<ColliderRecord*> OverlapSphereIn(btCollisionWorld& world, const glm::vec3& center,
                                             float radius, LayerMask mask, QueryTriggers triggers);
// The hits along the ray into `out` (cleared first), nearest first; only the nearest
// unless `all`.
void CastRayIn(btCollisionWorld& world, const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance, LayerMask mask, QueryTriggers triggers, bool all,
               std::vector<RaycastHit>& out);
// Outlines of the world's objects and of the standing solids among `colliders`.
void DrawWorldLines(btCollisionWorld& world,
                    const std::vector<std::unique_ptr<ColliderRecord>>& colliders, DebugLines& out);

}  // namespace rf
