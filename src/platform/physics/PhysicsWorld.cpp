#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHarvest.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SceneSync.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace rf {
namespace {

// Before main: see BulletMemory.h.
[[maybe_unused]] const bool kBulletUsesPools = (UseEnginePoolsForBullet(), true);

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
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
        : scene(s),
          harvest(config, tracker),
          world(&harvest.dispatcher(), &broadphase, &solver, &config),
          sync(world, bodies, colliders, marks) {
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
        // The tree of things standing still is not re-balanced a little every step:
        // Bullet's default re-balances 1% of it each step, which is what a level of
        // 100,000 standing props spent its step on.
        broadphase.m_fupdates = 0;
        // No swept bounds: the game's bodies are not fast enough to need them.
        world.getDispatchInfo().m_useContinuous = false;
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        std::fill(std::begin(ignore), std::end(ignore), 0u);
    }
    ~Impl() {
        // Normally empty by now (a scene ends its objects before its systems); objects
        // kept alive elsewhere simply lose their world.
        for (auto& c : colliders) {
            if (c->object) RemoveObject(world, *c->object);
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

    Scene& scene;
    btDefaultCollisionConfiguration config;
    ContactTracker tracker;
    ContactHarvest harvest;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
    // The shape of every body without solid colliders (a ball of radius 0.5).
    btSphereShape placeholder{0.5f};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    WorldMarks marks;
    SceneSync sync;
    // Shapes let go since the last flush: a body's compound may still point at them
    // until it is rebuilt.
    std::vector<BulletPtr<btCollisionShape>> retiredShapes;
    std::vector<BulletPtr<btTriangleMesh>> retiredMeshes;
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    std::vector<ColliderRecord*> leaving;  // scratch of a body's unregistering
    // The list RaycastAll returns, kept from query to query.
    std::vector<RaycastHit> rayHits;
    std::uint32_t nextId = 1;
    std::uint32_t ignore[32];
    PhysicsSettings settings;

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

    template <typename T>
    static std::unique_ptr<T> RemoveSlot(std::vector<std::unique_ptr<T>>& list, size_t slot) {
        if (slot + 1 != list.size()) {
            std::swap(list[slot], list.back());
            list[slot]->slot = slot;
        }
        std::unique_ptr<T> removed = std::move(list.back());
        list.pop_back();
        return removed;
    }

    // Records of colliders and bodies that left, kept for the next to join (a shot's
    // body and collider are made and let go all the time): a record taken from here
    // keeps its lists' storage and its Bullet body's memory.
    std::unique_ptr<ColliderRecord> TakeColliderRecord() {
        if (spareColliders.empty()) return std::make_unique<ColliderRecord>();
        std::unique_ptr<ColliderRecord> rec = std::move(spareColliders.back());
        spareColliders.pop_back();
        return rec;
    }
    std::unique_ptr<BodyRecord> TakeBodyRecord() {
        if (spareBodies.empty()) return std::make_unique<BodyRecord>();
        std::unique_ptr<BodyRecord> rec = std::move(spareBodies.back());
        spareBodies.pop_back();
        return rec;
    }
    void KeepBodyRecord(std::unique_ptr<BodyRecord> rec) {
        // As a new record, but with its lists' storage and its body's memory.
        RecordList solids = std::move(rec->solids);
        RecordList triggers = std::move(rec->triggers);
        BulletPtr<btRigidBody> rb = std::move(rec->rb);
        *rec = BodyRecord{};
        solids.clear();
        triggers.clear();
        rec->solids = std::move(solids);
        rec->triggers = std::move(triggers);
        rec->rb = std::move(rb);
        spareBodies.push_back(std::move(rec));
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
        if (ridesOnBody) {
            o.setActivationState(DISABLE_DEACTIVATION);
        } else if (!rec.trigger) {
            // A static solid sleeps, so that it is not tested against bodies asleep on
            // it, and stays out of the list of objects the step walks (see
            // AddStandingObject): standing props cost nothing per step. Static triggers
            // stay awake and in the list: a body asleep inside one is still in it.
            o.setActivationState(ISLAND_SLEEPING);
        }
        if (!ridesOnBody && !rec.trigger)
            AddStandingObject(world, o);
        else
            world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
    }

    void Detach(ColliderRecord& rec) {
        if (rec.object) {
            std::erase(marks.wokenStatics, rec.object.get());
            RemoveObject(world, *rec.object);
            rec.object.reset();
        }
        if (BodyRecord* b = rec.body) {
            std::erase(b->solids, &rec);
            std::erase(b->triggers, &rec);
            b->shapeDirty = true;
            marks.dirty = true;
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

    // ------------------------------------------------ bodies


    void Flush() {
        if (!marks.dirty) return;
        marks.holdsStale = true;
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& r = *colliders[i];
            if (!r.dirty) continue;
            Detach(r);
            Attach(r);
        }
        for (auto& b : bodies)
            if (b->shapeDirty) RebuildBodyShape(*b, world, marks.stepLength);
        retiredShapes.clear();
        retiredMeshes.clear();
        marks.dirty = false;
    }

    // ------------------------------------------------ following the scene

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
    w.sync.TakeUpMoves();
    w.Flush();
    w.sync.PrepareStep(dt);
    w.harvest.BeginStep();
    w.world.stepSimulation(dt, 0, dt);
    // Static solids moved by game code were awake for this step, so that what rests on
    // them saw them go; they sleep again.
    for (btCollisionObject* o : w.marks.wokenStatics) o->setActivationState(ISLAND_SLEEPING);
    w.marks.wokenStatics.clear();
    w.sync.WriteBack();
    w.harvest.Harvest(!w.marks.holdsStale);
    w.marks.holdsStale = false;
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
        if (c->object) ReAddObject(w.world, *c->object);
    for (auto& bp : w.bodies) ReAddBody(w.world, *bp);
    w.marks.holdsStale = true;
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
    static thread_local std::vector<RaycastHit> nearest;
    CastRayIn(impl_->world, origin, direction, maxDistance, mask, triggers, false, nearest);
    if (nearest.empty()) return false;
    hit = nearest.front();
    return true;
}

const std::vector<RaycastHit>& PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                        const glm::vec3& direction,
                                                        float maxDistance, LayerMask mask,
                                                        QueryTriggers triggers) {
    impl_->PrepareQuery();
    CastRayIn(impl_->world, origin, direction, maxDistance, mask, triggers, true, impl_->rayHits);
    return impl_->rayHits;
}

void PhysicsWorld::DrawDebug(DebugLines& out) {
    impl_->PrepareQuery();
    DrawWorldLines(impl_->world, impl_->colliders, out);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.record_) return;
    Impl& w = *impl_;
    std::unique_ptr<ColliderRecord> rec = w.TakeColliderRecord();
    rec->collider = &c;
    rec->id = w.nextId++;
    rec->slot = w.colliders.size();
    c.record_ = rec.get();
    c.world_ = this;
    w.sync.Link(*rec);
    w.colliders.push_back(std::move(rec));
    w.marks.dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    Impl& w = *impl_;
    w.tracker.Forget(rec->id);
    w.Detach(*rec);
    w.sync.Unlink(*rec);
    c.record_ = nullptr;
    c.world_ = nullptr;
    std::unique_ptr<ColliderRecord> kept = Impl::RemoveSlot(w.colliders, rec->slot);
    *kept = ColliderRecord{};
    w.spareColliders.push_back(std::move(kept));
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (!c.record_) return;
    c.record_->dirty = true;
    impl_->marks.dirty = true;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.record_) return;
    Impl& w = *impl_;
    std::unique_ptr<BodyRecord> owned = w.TakeBodyRecord();
    BodyRecord& rec = *owned;
    rec.body = &b;
    rec.slot = w.bodies.size();
    rec.placeholder = &w.placeholder;
    Transform& t = b.transform();
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, rec.placeholder);
    info.m_friction = w.settings.friction;
    info.m_linearSleepingThreshold = w.settings.sleepLinearSpeed;
    info.m_angularSleepingThreshold = w.settings.sleepAngularSpeed;
    if (rec.rb) {
        // A kept record's body: made anew in its memory.
        rec.rb->~btRigidBody();
        new (rec.rb.get()) btRigidBody(info);
    } else {
        rec.rb.reset(new btRigidBody(info));
    }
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
    w.sync.Link(rec);
    b.world_ = this;
    w.bodies.push_back(std::move(owned));
    rec.shapeDirty = true;  // it joins the world at the next flush, with its shape
    ApplyBodySettings(rec, w.world, w.marks.stepLength);
    rec.rb->setLinearVelocity(Bt(b.velocity_) * rec.rb->getLinearFactor());
    rec.rb->setAngularVelocity(Bt(b.angularVelocity_) * rec.rb->getAngularFactor());
    // Every collider at or below the body may now belong to it.
    w.sync.MarkCollidersUnder(t);
    w.marks.dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    BodyRecord* rec = b.record_;
    if (!rec) return;
    Impl& w = *impl_;
    b.velocity_ = Glm(rec->rb->getLinearVelocity());
    b.angularVelocity_ = Glm(rec->rb->getAngularVelocity());
    std::vector<ColliderRecord*>& attached = w.leaving;
    attached.assign(rec->solids.begin(), rec->solids.end());
    attached.insert(attached.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRecord* c : attached) {
        w.Detach(*c);
        c->dirty = true;
    }
    if (rec->inWorld) w.world.removeRigidBody(rec->rb.get());
    w.sync.Unlink(*rec);
    b.record_ = nullptr;
    b.world_ = nullptr;
    w.KeepBodyRecord(Impl::RemoveSlot(w.bodies, rec->slot));
    w.marks.dirty = true;
}

void PhysicsWorld::Refresh(Rigidbody& b) {
    if (!b.record_) return;
    ApplyBodySettings(*b.record_, impl_->world, impl_->marks.stepLength);
    impl_->marks.holdsStale = true;  // a body turned kinematic or static rests no more
}

void PhysicsWorld::Flush() { impl_->Flush(); }

void PhysicsWorld::Sync(Rigidbody& b) {
    if (b.record_) impl_->sync.SyncBody(*b.record_);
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
    impl_->sync.UpdateTriggers(*rec);
}

}  // namespace rf
