#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rf {

// ---------------------------------------------------------------- helpers

void BulletDelete::operator()(btCollisionObject* p) const { delete p; }
void BulletDelete::operator()(btRigidBody* p) const { delete p; }
void BulletDelete::operator()(btCollisionShape* p) const { delete p; }
void BulletDelete::operator()(btCompoundShape* p) const { delete p; }
void BulletDelete::operator()(btTriangleMesh* p) const { delete p; }

std::uint64_t ChainStamp(const Transform& t, const Transform* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* x = &t; x && x != stop; x = x->parent()) {
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x))) * 1099511628211ull;
        h = (h ^ x->writeCount()) * 1099511628211ull;
    }
    return h;
}

namespace {

constexpr float kFriction = 0.6f;
// A body falls asleep below these speeds (m/s, rad/s) held for two seconds. Bullet's
// own defaults would stop a body that drifts slowly on purpose.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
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

int LayerOf(const GameObject& o) {
    if (o.layer >= 0 && o.layer < 32) return o.layer;
    LogOnce(fmt::format("physics: \"{}\" is on layer {}, outside 0..31; it counts as layer 0",
                        o.name, o.layer));
    return 0;
}

// Drag as the game sets it: each step the velocity is divided by (1 + drag x dt).
// Bullet damps by (1 - d)^dt, so d is chosen to give the same factor per step.
float DampingFor(float drag, float dt) {
    if (!(drag > 0.f) || !(dt > 0.f)) return 0.f;
    return std::clamp(1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt), 0.f, 1.f);
}

BulletPtr<btCollisionShape> MakeShape(const ColliderShape& d, const glm::vec3& scale,
                                      BulletPtr<btTriangleMesh>& meshOut) {
    const glm::vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ColliderKind::Box:
            return BulletPtr<btCollisionShape>(new btBoxShape(Bt(glm::abs(d.size) * s * 0.5f)));
        case ColliderKind::Sphere:
            return BulletPtr<btCollisionShape>(
                new btSphereShape(d.radius * std::max({s.x, s.y, s.z})));
        case ColliderKind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float r = d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float h = std::max(d.height * s[axis], 2.f * r);
            const float cylinder = h - 2.f * r;
            if (axis == 0) return BulletPtr<btCollisionShape>(new btCapsuleShapeX(r, cylinder));
            if (axis == 2) return BulletPtr<btCollisionShape>(new btCapsuleShapeZ(r, cylinder));
            return BulletPtr<btCollisionShape>(new btCapsuleShape(r, cylinder));
        }
        case ColliderKind::Mesh: {
            auto* tm = new btTriangleMesh(true, false);
            meshOut.reset(tm);
            const auto& v = d.mesh->vertices;
            const auto& ix = d.mesh->indices;
            for (size_t i = 0; i + 2 < ix.size(); i += 3)
                tm->addTriangle(Bt(v[ix[i]] * scale), Bt(v[ix[i + 1]] * scale),
                                Bt(v[ix[i + 2]] * scale), true);
            return BulletPtr<btCollisionShape>(new btBvhTriangleMeshShape(tm, true));
        }
    }
    return nullptr;
}

struct LineCollector final : btIDebugDraw {
    DebugLines* out = nullptr;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out->Add(Glm(from), Glm(to), Glm(color));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("physics: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

}  // namespace

// ---------------------------------------------------------------- the world's state

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Static colliders update their bounds when they are moved; the step then only
        // refreshes what is awake.
        world.setForceUpdateAllAabbs(false);
        // Six solver passes (rather than ten) hold stacks and resting contacts well
        // enough for the game's bodies, and leave room for a level full of them.
        world.getSolverInfo().m_numIterations = 6;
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

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    // Shapes let go since the last flush: a body's compound may still point at them
    // until it is rebuilt.
    std::vector<BulletPtr<btCollisionShape>> retiredShapes;
    std::vector<BulletPtr<btTriangleMesh>> retiredMeshes;
    ContactTracker tracker;
    std::uint32_t nextId = 1;
    std::uint32_t ignore[32];
    bool dirty = false;
    bool aabbsStale = false;
    float stepLength = 0.02f;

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

    // The collider a manifold point or ray hit stands for; `index` is the compound
    // child for a body built from several colliders.
    static ColliderRecord* Resolve(const btCollisionObject* o, int index) {
        switch (static_cast<ProxyKind>(o->getUserIndex())) {
            case ProxyKind::Body: {
                auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
                if (b->solids.empty()) return nullptr;
                if (!b->compound) return b->solids.front();
                if (index < 0 || index >= static_cast<int>(b->solids.size())) return nullptr;
                return b->solids[static_cast<size_t>(index)];
            }
            case ProxyKind::Collider:
                return static_cast<ColliderRecord*>(o->getUserPointer());
            default: return nullptr;
        }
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
        o.setFriction(kFriction);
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
        rec.shape = MakeShape(rec.desc, rec.scale, rec.meshData);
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
            rec.stamp = ChainStamp(t);
            AddObject(rec, Pose(p, q), false);
            return;
        }
        rec.body = body;
        SetLocalPose(rec, *body, p, q);
        rec.stamp = ChainStamp(t, &body->body->transform());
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

    btTransform WorldPoseOf(const ColliderRecord& rec) const {
        if (rec.object) return rec.object->getWorldTransform();
        if (rec.body)
            return rec.body->rb->getWorldTransform() * Pose(rec.localPosition, rec.localRotation);
        return btTransform::getIdentity();
    }

    // Whether the point lies inside the collider's volume (meshes have none).
    bool Contains(const ColliderRecord& rec, const btVector3& worldPoint) const {
        if (!rec.shape) return false;
        const btVector3 p = WorldPoseOf(rec).invXform(worldPoint);
        switch (rec.shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 h = static_cast<const btBoxShape&>(*rec.shape).getHalfExtentsWithMargin();
                return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
            }
            case SPHERE_SHAPE_PROXYTYPE:
                return p.length() < static_cast<const btSphereShape&>(*rec.shape).getRadius();
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& cap = static_cast<const btCapsuleShape&>(*rec.shape);
                const int axis = cap.getUpAxis();
                btVector3 onAxis(0, 0, 0);
                onAxis[axis] = std::clamp(p[axis], -cap.getHalfHeight(), cap.getHalfHeight());
                return (p - onAxis).length() < cap.getRadius();
            }
            default: return false;
        }
    }

    // ------------------------------------------------ bodies

    btVector3 LocalInertia(BodyRecord& b, float mass) const {
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty()) {
            const float i = 0.1f * mass;  // a solid ball of radius 0.5
            return {i, i, i};
        }
        b.rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        for (int k = 0; k < 3; ++k)
            if (!(inertia[k] > 0.f)) inertia[k] = 1e-4f * mass;
        return inertia;
    }

    // Puts the component's settings into Bullet, re-adding the body when its class
    // (dynamic, kinematic, static) changes so that pairs are sorted anew.
    void ApplySettings(BodyRecord& rec, bool readd = false) {
        Rigidbody& b = *rec.body;
        btRigidBody& rb = *rec.rb;
        BodyClass cls = BodyClass::Dynamic;
        if (b.isKinematic_) {
            cls = BodyClass::Kinematic;
        } else if (!(b.mass_ > 0.f)) {
            cls = BodyClass::Static;
            LogOnce(fmt::format("physics: the Rigidbody on \"{}\" has mass {} and is not "
                                "kinematic; it stays static",
                                b.gameObject().name, b.mass_));
        }
        if (rec.inWorld && (readd || cls != rec.cls)) {
            world.removeRigidBody(&rb);
            rec.inWorld = false;
        }
        rec.cls = cls;
        const float mass = cls == BodyClass::Dynamic ? b.mass_ : 0.f;
        rb.setMassProps(mass, cls == BodyClass::Dynamic ? LocalInertia(rec, mass) : btVector3(0, 0, 0));
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (cls == BodyClass::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (cls == BodyClass::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();

        if (b.useGravity_) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.setDamping(DampingFor(b.drag_, stepLength), DampingFor(b.angularDrag_, stepLength));
        const auto frozen = [&](RigidbodyConstraints f) {
            return HasConstraint(b.constraints_, f) ? 0.f : 1.f;
        };
        using RC = RigidbodyConstraints;
        rb.setLinearFactor(btVector3(frozen(RC::FreezePositionX), frozen(RC::FreezePositionY),
                                     frozen(RC::FreezePositionZ)));
        rb.setAngularFactor(btVector3(frozen(RC::FreezeRotationX), frozen(RC::FreezeRotationY),
                                      frozen(RC::FreezeRotationZ)));
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        if (cls == BodyClass::Kinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else if (cls == BodyClass::Dynamic) {
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        if (!rec.inWorld) {
            world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            rec.inWorld = true;
        }
    }

    void RebuildBody(BodyRecord& rec) {
        rec.shapeDirty = false;
        if (rec.inWorld) {
            world.removeRigidBody(rec.rb.get());
            rec.inWorld = false;
        }
        BulletPtr<btCompoundShape> old = std::move(rec.compound);
        btCollisionShape* use = rec.placeholder.get();
        const bool single = rec.solids.size() == 1 &&
                            glm::length(rec.solids[0]->localPosition) < 1e-6f &&
                            std::abs(std::abs(rec.solids[0]->localRotation.w) - 1.f) < 1e-6f;
        if (single) {
            use = rec.solids[0]->shape.get();
        } else if (!rec.solids.empty()) {
            rec.compound.reset(new btCompoundShape(false, static_cast<int>(rec.solids.size())));
            for (ColliderRecord* c : rec.solids)
                rec.compound->addChildShape(Pose(c->localPosition, c->localRotation), c->shape.get());
            use = rec.compound.get();
        }
        rec.rb->setCollisionShape(use);
        ApplySettings(rec);
    }

    void Flush() {
        if (!dirty) return;
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& r = *colliders[i];
            if (!r.dirty) continue;
            Detach(r);
            Attach(r);
        }
        for (auto& b : bodies)
            if (b->shapeDirty) RebuildBody(*b);
        retiredShapes.clear();
        retiredMeshes.clear();
        dirty = false;
        aabbsStale = true;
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
        const std::uint64_t s = ChainStamp(t);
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

    void SyncFromScene() {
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
            Transform& t = c.collider->transform();
            const int layer = LayerOf(c.collider->gameObject());
            if (layer != c.layer) {
                c.layer = layer;
                if (c.object) ReAdd(*c.object);
            }
            const Transform* stop = c.body ? &c.body->body->transform() : nullptr;
            if (stop == &t) continue;  // on the body's own object: moves with it
            const std::uint64_t s = ChainStamp(t, stop);
            if (s == c.stamp) continue;
            c.stamp = s;
            MarkScaleChange(c);
            const glm::vec3 p = c.desc.kind == ColliderKind::Mesh ? t.position()
                                                                  : t.TransformPoint(c.desc.center);
            if (!c.body) {
                c.object->setWorldTransform(Pose(p, t.rotation()));
                world.updateSingleAabb(c.object.get());
                continue;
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
                b.stamp = ChainStamp(t);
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

    void Harvest() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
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
                ColliderRecord* c0 = Resolve(m->getBody0(), p.m_index0);
                ColliderRecord* c1 = Resolve(m->getBody1(), p.m_index1);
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
    }

    // ------------------------------------------------ queries

    void PrepareQuery() {
        Flush();
        if (aabbsStale) {
            world.updateAabbs();
            aabbsStale = false;
        }
    }

    static bool Admits(const ColliderRecord& rec, LayerMask mask, QueryTriggers triggers) {
        if (triggers == QueryTriggers::Ignore && rec.trigger) return false;
        return (mask & (1u << LayerOf(rec.collider->gameObject()))) != 0;
    }

    static bool AdmitsObject(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
        switch (static_cast<ProxyKind>(o->getUserIndex())) {
            case ProxyKind::Body:
                return !static_cast<const BodyRecord*>(o->getUserPointer())->solids.empty();
            case ProxyKind::Collider:
                return Admits(*static_cast<const ColliderRecord*>(o->getUserPointer()), mask, triggers);
            default: return false;
        }
    }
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
    w.world.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.aabbsStale = true;
    w.Harvest();
    // Calls may deactivate, destroy or spawn anything; the list is already made and
    // each call checks that both colliders are still there.
    const std::vector<ContactEvent> events = w.tracker.FinishStep();
    for (const ContactEvent& e : events) ContactTracker::Deliver(e);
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
    Impl& w = *impl_;
    w.PrepareQuery();
    if (!(radius >= 0.f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<ColliderRecord*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Impl::AdmitsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0.f) return 0.f;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
            // A compound's child arrives with its own shape; a mesh arrives as a triangle.
            auto* rec = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
            if (!rec) rec = Impl::Resolve(other->getCollisionObject(), -1);
            if (rec && Impl::Admits(*rec, mask, triggers)) found.push_back(rec);
            return 0.f;
        }
    } callback;
    callback.probe = &probe;
    callback.mask = mask;
    callback.triggers = triggers;
    w.world.contactTest(&probe, callback);

    auto& found = callback.found;
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderRecord* r : found) out.push_back(r->collider);
    return out;
}

namespace {

struct RayHitsCallback final : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderRecord* rec;
        btScalar fraction;
        btVector3 normal;
    };
    const PhysicsWorld::Impl* world = nullptr;
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    btVector3 from;
    bool all = false;
    std::vector<Hit> hits;  // the nearest only, unless `all`

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::AdmitsObject(
            static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body of several colliders the "triangle" index is the compound child.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = PhysicsWorld::Impl::Resolve(r.m_collisionObject, index);
        if (!rec || !PhysicsWorld::Impl::Admits(*rec, mask, triggers) || world->Contains(*rec, from))
            return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (all) {
            for (Hit& h : hits)
                if (h.rec == rec) {
                    if (r.m_hitFraction < h.fraction) h = {rec, r.m_hitFraction, n};
                    return m_closestHitFraction;
                }
            hits.push_back({rec, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        hits.assign(1, {rec, r.m_hitFraction, n});
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

std::vector<RaycastHit> CastRay(const PhysicsWorld::Impl& w, const glm::vec3& origin,
                                const glm::vec3& direction, float maxDistance, LayerMask mask,
                                QueryTriggers triggers, bool all) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return {};
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, Physics::kMaxCastDistance);
    RayHitsCallback cb;
    cb.world = &w;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = Bt(origin);
    cb.all = all;
    w.world.rayTest(cb.from, Bt(origin + dir * reach), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.distance = h.fraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(Glm(h.normal));
        hit.collider = h.rec->collider;
        out.push_back(hit);
    }
    return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) {
    impl_->PrepareQuery();
    const auto hits = CastRay(*impl_, origin, direction, maxDistance, mask, triggers, false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    impl_->PrepareQuery();
    return CastRay(*impl_, origin, direction, maxDistance, mask, triggers, true);
}

void PhysicsWorld::DrawDebug(DebugLines& out) {
    impl_->PrepareQuery();
    LineCollector collector;
    collector.out = &out;
    impl_->world.setDebugDrawer(&collector);
    impl_->world.debugDrawWorld();
    impl_->world.setDebugDrawer(nullptr);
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
    w.colliders.push_back(std::move(rec));
    w.dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    Impl& w = *impl_;
    w.tracker.Forget(rec->id);
    w.Detach(*rec);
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
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    rec.rb.reset(new btRigidBody(info));
    const btTransform pose = Pose(t.position(), t.rotation());
    rec.rb->setWorldTransform(pose);
    rec.rb->setInterpolationWorldTransform(pose);
    // No gyroscopic term: bodies spun by the game keep their spin axis.
    rec.rb->setFlags(rec.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rec.rb->setUserIndex(static_cast<int>(ProxyKind::Body));
    rec.rb->setUserPointer(&rec);
    rec.stamp = ChainStamp(t);
    rec.layer = LayerOf(b.gameObject());
    b.record_ = &rec;
    b.world_ = this;
    w.bodies.push_back(std::move(owned));
    w.ApplySettings(rec);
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
    b.record_ = nullptr;
    b.world_ = nullptr;
    Impl::RemoveSlot(w.bodies, rec->slot);
    w.dirty = true;
}

void PhysicsWorld::Refresh(Rigidbody& b) {
    if (b.record_) impl_->ApplySettings(*b.record_);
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
    rec->stamp = ChainStamp(t);
    impl_->UpdateTriggers(*rec);
}

}  // namespace rf
