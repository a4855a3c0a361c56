/*
 * Carries poses both ways between scene transforms and a Bullet world. Link ties a body or
 * collider record to its transform, and moves_ then lists that transform when it is written.
 * TakeUpMoves turns the list into SyncBody and SyncCollider calls, PrepareStep readies velocities,
 * and WriteBack runs after the simulation. Stamps hold the last serial seen, so work is skipped
 * when nothing changed and a written-back pose is not mistaken for a game move. Changes too deep
 * for a pose update are left as dirty flags on the records and in the shared marks_.
 */
#include "platform/physics/SceneSync.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace rf {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The glm constructor takes w first, while Bullet's takes it last; mixing the two orders would
// give a wrong rotation without any error.
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(Bt(q), Bt(p)); }

}  // namespace

SceneSync::SceneSync(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<BodyRecord>>& bodies,
                     std::vector<std::unique_ptr<ColliderRecord>>& colliders, WorldMarks& marks)
    : world_(world), bodies_(bodies), colliders_(colliders), marks_(marks) {}

SceneSync::~SceneSync() {
    // Spare entries need no call here, as DropLinkIfEmpty unfollowed their transforms when it put
    // them aside.
    for (auto& [t, link] : links_) moves_.Unfollow(*t);
}

// Finds the link of a transform or makes one and starts following it. A body and several colliders
// on one object share a single link, so Follow is called once for them all.
TransformLink& SceneSync::LinkOf(Transform& t) {
    auto it = links_.find(&t);
    if (it != links_.end()) return *it->second;
    if (spareLinks_.empty()) {
        it = links_.emplace(&t, std::make_unique<TransformLink>()).first;
    } else {
        // The entry of a transform let go earlier: a shot's link allocates nothing.
        auto node = std::move(spareLinks_.back());
        spareLinks_.pop_back();
        // A map key can be changed only while its node is outside the map. The link inside is
        // already empty, since DropLinkIfEmpty extracts no other kind.
        node.key() = &t;
        it = links_.insert(std::move(node)).position;
    }
    // The list keeps the link's own address, which stays valid when the map rehashes because the
    // link is held by a unique_ptr. TakeUpMoves gets it back through DataOf.
    moves_.Follow(t, it->second.get());
    return *it->second;
}

void SceneSync::DropLinkIfEmpty(Transform& t) {
    auto it = links_.find(&t);
    if (it == links_.end() || it->second->body || !it->second->colliders.empty()) return;
    // Must come before the link goes to the spares: a transform still followed would lead to a
    // link that another transform may reuse.
    moves_.Unfollow(t);
    spareLinks_.push_back(links_.extract(it));
}

// Recurses through the whole subtree without stopping at other bodies, so colliders under a nested
// body are marked as well.
void SceneSync::MarkCollidersUnder(Transform& t) {
    if (auto it = links_.find(&t); it != links_.end())
        for (ColliderRecord* c : it->second->colliders) {
            c->dirty = true;
            marks_.dirty = true;
        }
    for (Transform* child : t.children()) MarkCollidersUnder(*child);
}

void SceneSync::Link(ColliderRecord& c) { LinkOf(c.collider->transform()).colliders.push_back(&c); }
void SceneSync::Unlink(ColliderRecord& c) {
    Transform& t = c.collider->transform();
    if (auto it = links_.find(&t); it != links_.end()) std::erase(it->second->colliders, &c);
    DropLinkIfEmpty(t);
}
void SceneSync::Link(BodyRecord& b) { LinkOf(b.body->transform()).body = &b; }
void SceneSync::Unlink(BodyRecord& b) {
    Transform& t = b.body->transform();
    // Clears the link only if it still names this record; another body record linked to the same
    // transform since then is left in place.
    if (auto it = links_.find(&t); it != links_.end() && it->second->body == &b)
        it->second->body = nullptr;
    DropLinkIfEmpty(t);
}

void SceneSync::UpdateTriggers(BodyRecord& b) {
    const btTransform& x = b.rb->getWorldTransform();
    // Composes body pose and local pose: with an unrotated body at x = 5 and a trigger at local x
    // = 2, the trigger lands at x = 7.
    for (ColliderRecord* t : b.triggers)
        t->object->setWorldTransform(x * Pose(t->localPosition, t->localRotation));
}

void SceneSync::MarkScaleChange(ColliderRecord& c) {
    // The poses handed to Bullet hold rotation and position but no scale, so a new scale cannot be
    // passed on by moving the object; the record is marked dirty instead.
    if (c.collider->transform().lossyScale() != c.scale) {
        c.dirty = true;
        marks_.dirty = true;
    }
}

void SceneSync::SyncBody(BodyRecord& b) {
    Transform& t = b.body->transform();
    const std::uint64_t s = t.worldSerial();
    // An equal serial means the pose was already taken up, or came from WriteBack itself. Going on
    // would wake the body and reset its interpolation pose for nothing.
    if (s == b.stamp) return;
    b.stamp = s;
    const btTransform x = Pose(t.position(), t.rotation());
    btRigidBody& rb = *b.rb;
    rb.setWorldTransform(x);
    // A kinematic body moves: Bullet takes its velocity from the step between its
    // last pose and this one. Anything else jumps there.
    if (b.cls != BodyClass::Kinematic) {
        rb.setInterpolationWorldTransform(x);
        rb.activate(true);
    }
    // A body outside the world has no broadphase entry whose bounds could be updated.
    if (b.inWorld) world_.updateSingleAabb(&rb);
    UpdateTriggers(b);
    // A write to the body's transform may have changed its scale too, which reaches the colliders
    // that ride on it.
    for (ColliderRecord* c : b.solids) MarkScaleChange(*c);
    for (ColliderRecord* c : b.triggers) MarkScaleChange(*c);
}

// Takes up what game code moved_ since the last step: only the bodies_ and
// colliders_ whose transforms moved_, in the order of the lists. A change of any
// object's layer (rare: set while building) has every record looked at once.
void SceneSync::TakeUpMoves() {
    moves_.TakeInto(moved_);
    if (ObjectLayer::writes() != layerWrites_) {
        layerWrites_ = ObjectLayer::writes();
        SyncEverything();
        return;
    }
    movedBodies_.clear();
    movedColliders_.clear();
    for (Transform* t : moved_) {
        if (!t) continue;
        const auto* link = static_cast<const TransformLink*>(MoveList::DataOf(*t, MoveChannel::Physics));
        // The step's own write-back of a body's pose is listed too; it is no move.
        if (link->body && link->body->stamp != t->worldSerial()) movedBodies_.push_back(link->body);
        // A collider on the body's own object is left to SyncBody. One without a body, or on
        // another object than its body, needs its own pose worked out.
        for (ColliderRecord* c : link->colliders)
            if (!c->body || &c->body->body->transform() != t) movedColliders_.push_back(c);
    }
    auto bySlot = [](const auto* a, const auto* b) { return a->slot < b->slot; };
    // Slots give the order of the world's lists, so the outcome does not depend on the order in
    // which game code wrote the transforms.
    std::sort(movedBodies_.begin(), movedBodies_.end(), bySlot);
    std::sort(movedColliders_.begin(), movedColliders_.end(), bySlot);
    // Bodies go first because a collider's local pose and its body's triggers are worked out from
    // the body's pose, which must be the new one.
    for (BodyRecord* b : movedBodies_) SyncBody(*b);
    for (ColliderRecord* c : movedColliders_) SyncCollider(*c);
}

void SceneSync::SyncEverything() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        SyncBody(b);
        const int layer = LayerOf(b.body->gameObject());
        if (layer != b.layer) {
            b.layer = layer;
            // Bullet fixes an object's collision group and mask when it is added, so a new layer
            // takes effect only by adding it again.
            ReAddBody(world_, b);
            marks_.holdsStale = true;
        }
    }
    for (auto& cp : colliders_) {
        ColliderRecord& c = *cp;
        if (!c.shape) continue;
        const int layer = LayerOf(c.collider->gameObject());
        if (layer != c.layer) {
            c.layer = layer;
            if (c.object) {
                    ReAddObject(world_, *c.object);
                    marks_.holdsStale = true;
                }
        }
        SyncCollider(c);
    }
}

void SceneSync::SyncCollider(ColliderRecord& c) {
    if (!c.shape) return;
    Transform& t = c.collider->transform();
    const Transform* stop = c.body ? &c.body->body->transform() : nullptr;
    if (stop == &t) return;  // on the body's own object: moves with it
    // Measured relative to the body, if there is one: SyncBody already handles the body's own
    // motion, and this stamp is for the collider's place on it.
    const std::uint64_t s = RelativeSerial(t, stop);
    if (s == c.stamp) return;
    c.stamp = s;
    MarkScaleChange(c);
    const glm::vec3 p = c.desc.kind == ColliderKind::Mesh ? t.position()
                                                          : t.TransformPoint(c.desc.center);
    if (!c.body) {
        marks_.holdsStale = true;  // what rests on it may come apart
        if (!c.trigger && c.object->getActivationState() == ISLAND_SLEEPING) {
            // Bullet skips a pair in which neither object is active, so a sleeping static moved
            // against a sleeping body would go unnoticed. It is forced awake and noted in
            // wokenStatics.
            c.object->forceActivationState(ACTIVE_TAG);
            marks_.wokenStatics.push_back(c.object.get());
        }
        c.object->setWorldTransform(Pose(p, t.rotation()));
        world_.updateSingleAabb(c.object.get());
        return;
    }
    SetLocalPose(c, *c.body, p, t.rotation());
    if (c.trigger) {
        UpdateTriggers(*c.body);
    } else if (c.body->compound) {
        // The place in solids doubles as the child index in the compound, so both must keep the
        // same order. The third solid, for example, is child 2.
        const auto it = std::find(c.body->solids.begin(), c.body->solids.end(), &c);
        c.body->compound->updateChildTransform(static_cast<int>(it - c.body->solids.begin()),
                                               Pose(c.localPosition, c.localRotation));
    } else {
        c.body->shapeDirty = true;  // no longer at the body's origin: needs a compound
        marks_.dirty = true;
    }
}

void SceneSync::PrepareStep(float dt) {
    if (dt != marks_.stepLength) {
        marks_.stepLength = dt;
        // Damping is derived from drag and the step length together, so a new length makes the
        // values of all bodies out of date.
        for (auto& b : bodies_)
            b->rb->setDamping(DampingFor(b->body->drag(), dt), DampingFor(b->body->angularDrag(), dt));
    }
    // A sleeping body keeps the velocities it fell asleep with (WriteBack notes
    // them): every change of a body's velocity wakes it.
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.cls != BodyClass::Dynamic) continue;
        btRigidBody& rb = *b.rb;
        if (b.pendingAngularAcceleration != glm::vec3(0.f)) {
            // Acceleration times dt is the gain in speed: 10 rad/s² over 0.02 s adds 0.2 rad/s.
            // The angular factor scales it per axis, so an axis with factor 0 gains nothing. This
            // runs before the velocities are noted, so they include the gain, and activate keeps
            // the body from being skipped below.
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  Bt(b.pendingAngularAcceleration * dt) * rb.getAngularFactor());
            b.pendingAngularAcceleration = glm::vec3(0.f);
            rb.activate(true);
        }
        if (!rb.isActive()) continue;
        b.preVelocity = Glm(rb.getLinearVelocity());
        b.preAngularVelocity = Glm(rb.getAngularVelocity());
    }
}

void SceneSync::WriteBack() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.cls == BodyClass::Static) continue;
        if (b.cls == BodyClass::Kinematic) {
            // Game code owns a kinematic body's transform, so its pose is not written back; just
            // its triggers are brought along.
            if (!b.triggers.empty()) UpdateTriggers(b);
            continue;
        }
        btRigidBody& rb = *b.rb;
        const bool active = rb.isActive();
        if (active != b.awake) {
            b.awake = active;
            marks_.holdsStale = true;
            if (!active) {
                b.preVelocity = Glm(rb.getLinearVelocity());
                b.preAngularVelocity = Glm(rb.getAngularVelocity());
            }
        }
        if (!active) continue;  // asleep: it and its triggers stay where they are
        const btTransform& x = rb.getWorldTransform();
        Transform& t = b.body->transform();
        t.SetPositionAndRotation(Glm(x.getOrigin()), Glm(x.getRotation()));
        // Read after the write, which changes the serial. Without it the next TakeUpMoves would
        // take this pose for a game move, and SyncBody would wake the body and teleport it to
        // where it already is.
        b.stamp = t.worldSerial();
        if (!b.triggers.empty()) UpdateTriggers(b);
    }
}

}  // namespace rf
