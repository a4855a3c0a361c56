#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerBounds.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rf {
namespace {

// Manifold points farther apart than this do not count as touching.
constexpr float kTouchSlop = 0.01f;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(Bt(q), Bt(p)); }

const char* KindName(ColliderKind k) {
    switch (k) {
        case ColliderKind::Box: return "box";
        case ColliderKind::Sphere: return "sphere";
        case ColliderKind::Capsule: return "capsule";
        case ColliderKind::Mesh: return "mesh";
    }
    return "?";
}

}  // namespace

// ---------------------------------------------------------------- the world's state

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Static colliders update their bounds when they are moved; the step then only
        // refreshes what is awake.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = settings.solverIterations;
        gDeactivationTime = settings.sleepSeconds;
        // Constraints solved in a shuffled order each pass (the solver's own seeded
        // shuffle, the same every run): in a fixed order a stack creeps sideways, a
        // tower of ten boxes by about 9 cm before it sleeps, and never sleeps with
        // fewer passes.
        world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
        // Bounds stretched ahead of moving bodies: the tree is rebuilt every few steps
        // instead of every step.
        broadphase.m_prediction = 1.f;
        // No swept bounds: the game's bodies are not fast enough to need them.
        world.getDispatchInfo().m_useContinuous = false;
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        std::fill(std::begin(ignore), std::end(ignore), 0u);
    }
    ~Impl() {
        // Normally empty by now (a scene ends its objects before its systems); objects
        // kept alive elsewhere simply lose their world.
        for (auto& [t, link] : links) moves.Unfollow(*t);
        for (auto& c : colliders) {
            if (c->object) world.removeCollisionObject(c->object.get());
            c->collider->world_ = nullptr;
            c->collider->record_ = nullptr;
        }
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->rb.get());
            b->body->world_ = nullptr;
            b->body->record_ = nullptr;
        }
    }

    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // How the pairing rule sees a Bullet object.
    struct Side {
        const BodyRecord* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool solid = true;
        int layer = -1;
    };

    // Trigger pairs are decided by bounds where they can be (see NearCallback); every
    // other pair goes through Bullet's own narrow phase.
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* c, Impl* owner) : btCollisionDispatcher(c), impl(owner) {
            setNearCallback(&Impl::NearCallback);
        }
        Impl* impl;
    };

    Scene& scene;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    // The transforms of bodies and colliders, and which of them game code moved.
    MoveList moves{MoveChannel::Physics};
    std::unordered_map<Transform*, std::unique_ptr<TransformLink>> links;
    std::vector<Transform*> moved;  // scratch, kept from step to step
    std::vector<BodyRecord*> movedBodies;
    std::vector<ColliderRecord*> movedColliders;
    std::uint64_t layerWrites = ~0ull;  // ObjectLayer::writes() last taken up
    // Shapes let go since the last flush: a body's compound may still point at them
    // until it is rebuilt.
    std::vector<BulletPtr<btCollisionShape>> retiredShapes;
    std::vector<BulletPtr<btTriangleMesh>> retiredMeshes;
    ContactTracker tracker;
    std::vector<BoundTouch> boundTouches;  // trigger pairs found touching by bounds alone, this step
    std::uint32_t nextId = 1;
    std::uint32_t ignore[32];
    bool dirty = false;
    float stepLength = 0.02f;
    PhysicsSettings settings;

    TransformLink& LinkOf(Transform& t) {
        auto& link = links[&t];
        if (!link) {
            link = std::make_unique<TransformLink>();
            moves.Follow(t, link.get());
        }
        return *link;
    }

    void DropLinkIfEmpty(Transform& t) {
        auto it = links.find(&t);
        if (it == links.end() || it->second->body || !it->second->colliders.empty()) return;
        moves.Unfollow(t);
        links.erase(it);
    }

    void Link(ColliderRecord& c) { LinkOf(c.collider->transform()).colliders.push_back(&c); }
    void Unlink(ColliderRecord& c) {
        Transform& t = c.collider->transform();
        if (auto it = links.find(&t); it != links.end()) std::erase(it->second->colliders, &c);
        DropLinkIfEmpty(t);
    }
    void Link(BodyRecord& b) { LinkOf(b.body->transform()).body = &b; }
    void Unlink(BodyRecord& b) {
        Transform& t = b.body->transform();
        if (auto it = links.find(&t); it != links.end() && it->second->body == &b)
            it->second->body = nullptr;
        DropLinkIfEmpty(t);
    }

    static Side SideOf(const btCollisionObject* o) {
        switch (static_cast<ProxyKind>(o->getUserIndex())) {
            case ProxyKind::Body: {
                auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
                return {b, false, b->cls == BodyClass::Dynamic, !b->solids.empty(), b->layer};
            }
            case ProxyKind::Collider: {
                auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
                return {c->body, c->trigger, false, true, c->layer};
            }
            default: return {nullptr, false, true, true, -1};
        }
    }

    bool Ignored(int a, int b) const {
        return a >= 0 && b >= 0 && (ignore[a] & (1u << b)) != 0;
    }

    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
        const Side a = SideOf(o0);
        const Side b = SideOf(o1);
        if (!a.solid || !b.solid) return false;
        if (a.body && a.body == b.body) return false;
        if (Ignored(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return a.dynamic || b.dynamic;
    }


    // ------------------------------------------------ trigger pairs

    static ColliderRecord* TriggerOf(const btCollisionObject* o) {
        if (static_cast<ProxyKind>(o->getUserIndex()) != ProxyKind::Collider) return nullptr;
        auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
        return rec->trigger ? rec : nullptr;
    }

    // A trigger's pair costs an exact (penetration) test only while the other crosses
    // the trigger's surface: deep inside or clear of it, bounds alone decide, so a body
    // that stays inside costs a few comparisons a step. The pair's manifold holds no
    // points while bounds decide (Harvest clears trigger manifolds every step).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        Impl& impl = *static_cast<Dispatcher&>(d).impl;
        ColliderRecord* t0 = TriggerOf(o0);
        ColliderRecord* t1 = t0 ? nullptr : TriggerOf(o1);
        if ((t0 || t1) && d.needsCollision(o0, o1)) {
            auto& touches = impl.boundTouches;
            if (t0 && DecideTriggerPair(*t0, *o1, kTouchSlop, touches)) return;
            if (t1 && DecideTriggerPair(*t1, *o0, kTouchSlop, touches)) return;
            // Two triggers: the second may have the shape that bounds can decide.
            if (t0 && TriggerOf(o1) && DecideTriggerPair(*TriggerOf(o1), *o0, kTouchSlop, touches))
                return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    template <typename T>
    static void RemoveSlot(std::vector<std::unique_ptr<T>>& list, size_t slot) {
        if (slot + 1 != list.size()) {
            std::swap(list[slot], list.back());
            list[slot]->slot = slot;
        }
        list.pop_back();
    }

    // ------------------------------------------------ colliders

    void AddObject(ColliderRecord& rec, const btTransform& pose, bool ridesOnBody) {
        rec.object.reset(new btCollisionObject());
        btCollisionObject& o = *rec.object;
        o.setCollisionShape(rec.shape.get());
        o.setWorldTransform(pose);
        int flags = ridesOnBody ? btCollisionObject::CF_KINEMATIC_OBJECT
                                : btCollisionObject::CF_STATIC_OBJECT;
        if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setFriction(settings.friction);
        o.setUserIndex(static_cast<int>(ProxyKind::Collider));
        o.setUserPointer(&rec);
        if (ridesOnBody) o.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    void Detach(ColliderRecord& rec) {
        if (rec.object) {
            world.removeCollisionObject(rec.object.get());
            rec.object.reset();
        }
        if (BodyRecord* b = rec.body) {
            std::erase(b->solids, &rec);
            std::erase(b->triggers, &rec);
            b->shapeDirty = true;
            dirty = true;
            rec.body = nullptr;
        }
        if (rec.shape) retiredShapes.push_back(std::move(rec.shape));
        if (rec.meshData) retiredMeshes.push_back(std::move(rec.meshData));
    }

    void Attach(ColliderRecord& rec) {
        rec.dirty = false;
        Collider& c = *rec.collider;
        Transform& t = c.transform();
        rec.desc = c.shape();
        rec.trigger = c.isTrigger();
        rec.layer = LayerOf(c.gameObject());
        rec.scale = t.lossyScale();
        std::string fault = rec.desc.Fault();
        if (fault.empty() && glm::any(glm::lessThan(glm::abs(rec.scale), glm::vec3(1e-6f))))
            fault = "a scale of 0 on its object";
        if (!fault.empty()) {
            LogOnce(fmt::format("physics: the {} collider on \"{}\" has {}; it takes no part "
                                "until that is fixed",
                                KindName(rec.desc.kind), c.gameObject().name, fault));
            return;
        }
        rec.shape = MakeBulletShape(rec.desc, rec.scale, rec.meshData);
        rec.shape->setUserPointer(&rec);

        BodyRecord* body = nullptr;
        if (Rigidbody* rb = FindAttachedBody(c)) body = rb->record_;
        if (rec.desc.kind == ColliderKind::Mesh) {
            Rigidbody* above = c.gameObject().GetComponentInParent<Rigidbody>();
            if (above && !above->isKinematic())
                LogOnce(fmt::format("physics: the mesh collider on \"{}\" stays static; the "
                                    "Rigidbody on \"{}\" does not carry it",
                                    c.gameObject().name, above->gameObject().name));
        }
        const glm::vec3 p = rec.desc.kind == ColliderKind::Mesh ? t.position()
                                                                : t.TransformPoint(rec.desc.center);
        const glm::quat q = t.rotation();
        if (!body) {
            rec.stamp = t.worldSerial();
            AddObject(rec, Pose(p, q), false);
            return;
        }
        rec.body = body;
        SetLocalPose(rec, *body, p, q);
        rec.stamp = RelativeSerial(t, &body->body->transform());
        if (!rec.trigger) {
            body->solids.push_back(&rec);
            body->shapeDirty = true;
            return;
        }
        body->triggers.push_back(&rec);
        AddObject(rec, body->rb->getWorldTransform() * Pose(rec.localPosition, rec.localRotation),
                  true);
    }

    static void SetLocalPose(ColliderRecord& rec, const BodyRecord& body, const glm::vec3& p,
                             const glm::quat& q) {
        const Transform& bt = body.body->transform();
        const glm::quat inv = glm::inverse(bt.rotation());
        rec.localPosition = inv * (p - bt.position());
        rec.localRotation = glm::normalize(inv * q);
    }


    // ------------------------------------------------ bodies


    void Flush() {
        if (!dirty) return;
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& r = *colliders[i];
            if (!r.dirty) continue;
            Detach(r);
            Attach(r);
        }
        for (auto& b : bodies)
            if (b->shapeDirty) RebuildBodyShape(*b, world, stepLength);
        retiredShapes.clear();
        retiredMeshes.clear();
        dirty = false;
    }

    // ------------------------------------------------ following the scene

    void UpdateTriggers(BodyRecord& b) {
        const btTransform& x = b.rb->getWorldTransform();
        for (ColliderRecord* t : b.triggers)
            t->object->setWorldTransform(x * Pose(t->localPosition, t->localRotation));
    }

    void ReAdd(btCollisionObject& o) {
        world.removeCollisionObject(&o);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    void ReAdd(BodyRecord& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.rb.get());
        world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    void MarkScaleChange(ColliderRecord& c) {
        if (c.collider->transform().lossyScale() != c.scale) {
            c.dirty = true;
            dirty = true;
        }
    }

    // A body whose transform game code wrote since the last look moves there.
    void SyncBody(BodyRecord& b) {
        Transform& t = b.body->transform();
        const std::uint64_t s = t.worldSerial();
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
        if (b.inWorld) world.updateSingleAabb(&rb);
        UpdateTriggers(b);
        for (ColliderRecord* c : b.solids) MarkScaleChange(*c);
        for (ColliderRecord* c : b.triggers) MarkScaleChange(*c);
    }

    // Takes up what game code moved since the last step: only the bodies and
    // colliders whose transforms moved, in the order of the lists. A change of any
    // object's layer (rare: set while building) has every record looked at once.
    void SyncFromScene() {
        moves.TakeInto(moved);
        if (ObjectLayer::writes() != layerWrites) {
            layerWrites = ObjectLayer::writes();
            SyncEverything();
            return;
        }
        movedBodies.clear();
        movedColliders.clear();
        for (Transform* t : moved) {
            if (!t) continue;
            const auto* link = static_cast<const TransformLink*>(MoveList::DataOf(*t, MoveChannel::Physics));
            if (link->body) movedBodies.push_back(link->body);
            movedColliders.insert(movedColliders.end(), link->colliders.begin(), link->colliders.end());
        }
        auto bySlot = [](const auto* a, const auto* b) { return a->slot < b->slot; };
        std::sort(movedBodies.begin(), movedBodies.end(), bySlot);
        std::sort(movedColliders.begin(), movedColliders.end(), bySlot);
        for (BodyRecord* b : movedBodies) SyncBody(*b);
        for (ColliderRecord* c : movedColliders) SyncCollider(*c);
    }

    void SyncEverything() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            SyncBody(b);
            const int layer = LayerOf(b.body->gameObject());
            if (layer != b.layer) {
                b.layer = layer;
                ReAdd(b);
            }
        }
        for (auto& cp : colliders) {
            ColliderRecord& c = *cp;
            if (!c.shape) continue;
            const int layer = LayerOf(c.collider->gameObject());
            if (layer != c.layer) {
                c.layer = layer;
                if (c.object) ReAdd(*c.object);
            }
            SyncCollider(c);
        }
    }

    void SyncCollider(ColliderRecord& c) {
        if (!c.shape) return;
        Transform& t = c.collider->transform();
        const Transform* stop = c.body ? &c.body->body->transform() : nullptr;
        if (stop == &t) return;  // on the body's own object: moves with it
        const std::uint64_t s = RelativeSerial(t, stop);
        if (s == c.stamp) return;
        c.stamp = s;
        MarkScaleChange(c);
        const glm::vec3 p = c.desc.kind == ColliderKind::Mesh ? t.position()
                                                              : t.TransformPoint(c.desc.center);
        if (!c.body) {
            c.object->setWorldTransform(Pose(p, t.rotation()));
            world.updateSingleAabb(c.object.get());
            return;
        }
        SetLocalPose(c, *c.body, p, t.rotation());
        if (c.trigger) {
            UpdateTriggers(*c.body);
        } else if (c.body->compound) {
            const auto it = std::find(c.body->solids.begin(), c.body->solids.end(), &c);
            c.body->compound->updateChildTransform(static_cast<int>(it - c.body->solids.begin()),
                                                   Pose(c.localPosition, c.localRotation));
        } else {
            c.body->shapeDirty = true;  // no longer at the body's origin: needs a compound
            dirty = true;
        }
    }

    void PrepareStep(float dt) {
        if (dt != stepLength) {
            stepLength = dt;
            for (auto& b : bodies)
                b->rb->setDamping(DampingFor(b->body->drag_, dt), DampingFor(b->body->angularDrag_, dt));
        }
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (b.cls != BodyClass::Dynamic) continue;
            btRigidBody& rb = *b.rb;
            if (b.pendingAngularAcceleration != glm::vec3(0.f)) {
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      Bt(b.pendingAngularAcceleration * dt) * rb.getAngularFactor());
                b.pendingAngularAcceleration = glm::vec3(0.f);
                rb.activate(true);
            }
            b.preVelocity = Glm(rb.getLinearVelocity());
            b.preAngularVelocity = Glm(rb.getAngularVelocity());
        }
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (b.cls == BodyClass::Static) continue;
            if (b.cls == BodyClass::Dynamic && b.rb->isActive()) {
                const btTransform& x = b.rb->getWorldTransform();
                Transform& t = b.body->transform();
                t.SetPositionAndRotation(Glm(x.getOrigin()), Glm(x.getRotation()));
                b.stamp = t.worldSerial();
            }
            if (!b.triggers.empty()) UpdateTriggers(b);
        }
    }

    // ------------------------------------------------ contacts

    glm::vec3 VelocityAt(const ColliderRecord& c, const glm::vec3& point) const {
        const BodyRecord* b = c.body;
        if (!b || b->cls == BodyClass::Static) return glm::vec3(0.f);
        const glm::vec3 r = point - Glm(b->rb->getCenterOfMassPosition());
        if (b->cls == BodyClass::Dynamic) return b->preVelocity + glm::cross(b->preAngularVelocity, r);
        return Glm(b->rb->getLinearVelocity()) + glm::cross(Glm(b->rb->getAngularVelocity()), r);
    }

    // Whether the object cannot move this step: static, or a dynamic body asleep.
    static bool Resting(const btCollisionObject* o) {
        const BodyRecord* b = nullptr;
        switch (static_cast<ProxyKind>(o->getUserIndex())) {
            case ProxyKind::Body: b = static_cast<const BodyRecord*>(o->getUserPointer()); break;
            case ProxyKind::Collider: b = static_cast<const ColliderRecord*>(o->getUserPointer())->body; break;
            default: return false;
        }
        if (!b || b->cls == BodyClass::Static) return true;
        return b->cls == BodyClass::Dynamic && !b->rb->isActive();
    }

    void Harvest() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            // Solids at rest against each other (asleep, or asleep on something static)
            // stay in touch without a call each step: a sleeping stack costs nothing
            // here but the walk over its pairs. They hear Stay again once woken.
            if (points > 0 && Resting(m->getBody0()) && Resting(m->getBody1()) &&
                ((m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
                for (int j = 0; j < points; ++j) {
                    const btManifoldPoint& p = m->getContactPoint(j);
                    if (p.getDistance() > kTouchSlop) continue;
                    ColliderRecord* c0 = ResolveCollider(m->getBody0(), p.m_index0);
                    ColliderRecord* c1 = ResolveCollider(m->getBody1(), p.m_index1);
                    if (c0 && c1 && c0 != c1 && !c0->trigger && !c1->trigger)
                        tracker.KeepTouching(c0->id, c1->id);
                }
                continue;
            }
            // Bullet keeps a contact point until it drifts sideways or comes apart along
            // its normal; a body passing through a trigger leaves its entry point behind,
            // ever deeper. Trigger pairs push nothing, so their points are dropped after
            // each step and only what the next step finds counts.
            const bool throughTrigger =
                ((m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchSlop) continue;
                ColliderRecord* c0 = ResolveCollider(m->getBody0(), p.m_index0);
                ColliderRecord* c1 = ResolveCollider(m->getBody1(), p.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool swapped = false;
                ContactTracker::Touching& t = tracker.Touch(c0->id, *c0->collider, c1->id,
                                                            *c1->collider, c0->trigger || c1->trigger,
                                                            swapped);
                if (t.trigger) continue;
                const ColliderRecord& a = swapped ? *c1 : *c0;
                const ColliderRecord& b = swapped ? *c0 : *c1;
                ContactPoint cp;
                cp.point = Glm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 toward body 0.
                cp.normal = swapped ? -Glm(p.m_normalWorldOnB) : Glm(p.m_normalWorldOnB);
                cp.separation = p.getDistance();
                cp.thisCollider = a.collider;
                cp.otherCollider = b.collider;
                if (t.contacts.empty())
                    t.relativeVelocity = VelocityAt(b, cp.point) - VelocityAt(a, cp.point);
                t.contacts.push_back(cp);
            }
            if (throughTrigger) m->clearManifold();
        }
        for (const BoundTouch& t : boundTouches) {
            bool swapped = false;
            tracker.Touch(t.a->id, *t.a->collider, t.b->id, *t.b->collider, true, swapped);
        }
        boundTouches.clear();
    }

    // ------------------------------------------------ queries

    // Queries between steps find bodies through the bounds the last step left (the
    // ones its contacts used, widened ahead of each moving body by half its size) and
    // test them exactly at their poses now; refreshing every awake body's bounds for
    // each cast would repeat the next step's own work. Only colliders built since the
    // step are added, which gives them their bounds.
    void PrepareQuery() { Flush(); }

};

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    w.Flush();
    w.SyncFromScene();
    w.Flush();
    w.PrepareStep(dt);
    w.boundTouches.clear();
    w.world.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.Harvest();
    // Calls may deactivate, destroy or spawn anything; the list is already made and
    // each call checks that both colliders are still there.
    const std::vector<ContactEvent>& events = w.tracker.FinishStep();
    for (size_t i = 0; i < events.size(); ++i) ContactTracker::Deliver(events[i]);
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    Impl& w = *impl_;
    w.settings = settings;
    w.settings.solverIterations = std::max(1, settings.solverIterations);
    w.world.getSolverInfo().m_numIterations = w.settings.solverIterations;
    w.settings.sleepSeconds = std::max(0.1f, settings.sleepSeconds);
    gDeactivationTime = w.settings.sleepSeconds;
    for (auto& c : w.colliders)
        if (c->object) c->object->setFriction(w.settings.friction);
    for (auto& b : w.bodies) {
        b->rb->setFriction(w.settings.friction);
        b->rb->setSleepingThresholds(w.settings.sleepLinearSpeed, w.settings.sleepAngularSpeed);
    }
}

glm::vec3 PhysicsWorld::gravity() const { return Glm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(Bt(g));
    // Bullet hands the new gravity only to awake bodies; sleeping ones need it too.
    for (auto& b : impl_->bodies)
        if (b->body->useGravity_ && b->cls == BodyClass::Dynamic) {
            b->rb->setGravity(Bt(g));
            b->rb->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("physics: layers {} and {} are not both in 0..31; nothing changed", a, b);
        return;
    }
    Impl& w = *impl_;
    const bool was = (w.ignore[a] & (1u << b)) != 0;
    if (was == ignore) return;
    if (ignore) {
        w.ignore[a] |= 1u << b;
        w.ignore[b] |= 1u << a;
    } else {
        w.ignore[a] &= ~(1u << b);
        w.ignore[b] &= ~(1u << a);
    }
    // Existing pairs were admitted under the old rule.
    for (auto& c : w.colliders)
        if (c->object) w.ReAdd(*c->object);
    for (auto& bp : w.bodies) w.ReAdd(*bp);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignore[a] & (1u << b)) != 0;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask mask, QueryTriggers triggers) {
    impl_->PrepareQuery();
    std::vector<Collider*> out;
    for (ColliderRecord* r : OverlapSphereIn(impl_->world, center, radius, mask, triggers))
        out.push_back(r->collider);
    return out;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) {
    impl_->PrepareQuery();
    const auto hits = CastRayIn(impl_->world, origin, direction, maxDistance, mask, triggers, false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    impl_->PrepareQuery();
    return CastRayIn(impl_->world, origin, direction, maxDistance, mask, triggers, true);
}

void PhysicsWorld::DrawDebug(DebugLines& out) {
    impl_->PrepareQuery();
    DrawWorldLines(impl_->world, out);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.record_) return;
    Impl& w = *impl_;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->id = w.nextId++;
    rec->slot = w.colliders.size();
    c.record_ = rec.get();
    c.world_ = this;
    w.Link(*rec);
    w.colliders.push_back(std::move(rec));
    w.dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    Impl& w = *impl_;
    w.tracker.Forget(rec->id);
    w.Detach(*rec);
    w.Unlink(*rec);
    c.record_ = nullptr;
    c.world_ = nullptr;
    Impl::RemoveSlot(w.colliders, rec->slot);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (!c.record_) return;
    c.record_->dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.record_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    rec.body = &b;
    rec.slot = w.bodies.size();
    rec.placeholder.reset(new btSphereShape(0.5f));
    Transform& t = b.transform();
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, rec.placeholder.get());
    info.m_friction = w.settings.friction;
    info.m_linearSleepingThreshold = w.settings.sleepLinearSpeed;
    info.m_angularSleepingThreshold = w.settings.sleepAngularSpeed;
    rec.rb.reset(new btRigidBody(info));
    const btTransform pose = Pose(t.position(), t.rotation());
    rec.rb->setWorldTransform(pose);
    rec.rb->setInterpolationWorldTransform(pose);
    // No gyroscopic term: bodies spun by the game keep their spin axis.
    rec.rb->setFlags(rec.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rec.rb->setUserIndex(static_cast<int>(ProxyKind::Body));
    rec.rb->setUserPointer(&rec);
    rec.stamp = t.worldSerial();
    rec.layer = LayerOf(b.gameObject());
    b.record_ = &rec;
    w.Link(rec);
    b.world_ = this;
    w.bodies.push_back(std::move(owned));
    ApplyBodySettings(rec, w.world, w.stepLength);
    rec.rb->setLinearVelocity(Bt(b.velocity_) * rec.rb->getLinearFactor());
    rec.rb->setAngularVelocity(Bt(b.angularVelocity_) * rec.rb->getAngularFactor());
    // Every collider at or below the body may now belong to it.
    for (auto& c : w.colliders)
        if (c->collider->transform().IsChildOf(t)) c->dirty = true;
    rec.shapeDirty = true;
    w.dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    BodyRecord* rec = b.record_;
    if (!rec) return;
    Impl& w = *impl_;
    b.velocity_ = Glm(rec->rb->getLinearVelocity());
    b.angularVelocity_ = Glm(rec->rb->getAngularVelocity());
    std::vector<ColliderRecord*> attached = rec->solids;
    attached.insert(attached.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRecord* c : attached) {
        w.Detach(*c);
        c->dirty = true;
    }
    if (rec->inWorld) w.world.removeRigidBody(rec->rb.get());
    w.Unlink(*rec);
    b.record_ = nullptr;
    b.world_ = nullptr;
    Impl::RemoveSlot(w.bodies, rec->slot);
    w.dirty = true;
}

void PhysicsWorld::Refresh(Rigidbody& b) {
    if (b.record_) ApplyBodySettings(*b.record_, impl_->world, impl_->stepLength);
}

void PhysicsWorld::Flush() { impl_->Flush(); }

void PhysicsWorld::Sync(Rigidbody& b) {
    if (b.record_) impl_->SyncBody(*b.record_);
}

void PhysicsWorld::Teleport(Rigidbody& b, const glm::vec3& p, const glm::quat& q) {
    BodyRecord* rec = b.record_;
    Transform& t = b.transform();
    t.SetPositionAndRotation(p, q);
    if (!rec) return;
    const btTransform x = Pose(p, q);
    rec->rb->setWorldTransform(x);
    rec->rb->setInterpolationWorldTransform(x);
    if (rec->cls == BodyClass::Dynamic) rec->rb->activate(true);
    if (rec->inWorld) impl_->world.updateSingleAabb(rec->rb.get());
    rec->stamp = t.worldSerial();
    impl_->UpdateTriggers(*rec);
}

}  // namespace rf
