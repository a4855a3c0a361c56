#include "platform/log/Log.h"
#include "platform/physics/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(Bt(q), Bt(p)); }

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

btTransform WorldPoseOf(const ColliderRecord& rec) {
    if (rec.object) return rec.object->getWorldTransform();
    if (rec.body)
        return rec.body->rb->getWorldTransform() * Pose(rec.localPosition, rec.localRotation);
    return btTransform::getIdentity();
}

// Whether the point lies inside the collider's volume (meshes have none).
bool Contains(const ColliderRecord& rec, const btVector3& worldPoint) {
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

struct RayHit {
    ColliderRecord* rec;
    btScalar fraction;
    btVector3 normal;
};

struct RayHitsCallback final : btCollisionWorld::RayResultCallback {
    using Hit = RayHit;
    explicit RayHitsCallback(std::vector<Hit>& list) : hits(list) { hits.clear(); }
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    btVector3 from;
    bool all = false;
    std::vector<Hit>& hits;  // the nearest only, unless `all`

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAdmitsObject(
            static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body of several colliders the "triangle" index is the compound child.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = ResolveCollider(r.m_collisionObject, index);
        if (!rec || !QueryAdmits(*rec, mask, triggers) || Contains(*rec, from))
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

// Where the segment from `o` to `o + d` (in the shape's frame) first enters a box, a
// sphere or a capsule: its fraction and the outward normal there. None for a segment
// that starts inside (queries skip the collider they start in) or stops short.
// Exact, where Bullet's general convex cast converges on the surface step by step.
bool EnterBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t,
              btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == btScalar(0)) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar t0 = (-h[i] - o[i]) / d[i];
        btScalar t1 = (h[i] - o[i]) / d[i];
        btScalar s = -1;  // moving up the axis, it comes in through the lower face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > 1) return false;
    t = enter;
    n.setValue(0, 0, 0);
    n[axis] = side;
    return true;
}

// The entry into the ball of radius r around c; false when it starts inside.
bool EnterBall(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t,
               btVector3& n) {
    const btVector3 m = o - c;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar k = m.dot(m) - r * r;
    if (k <= 0 || a == btScalar(0)) return false;
    const btScalar disc = b * b - a * k;
    if (disc < 0) return false;
    const btScalar enter = (-b - std::sqrt(disc)) / a;
    if (enter < 0 || enter > 1) return false;
    t = enter;
    n = (m + d * enter) / r;
    return true;
}

// A capsule is a cylinder and two balls: the first entry into any of them is the
// entry into the capsule (the cylinder's flat ends lie inside the balls).
bool EnterCapsule(const btVector3& o, const btVector3& d, int axis, btScalar r, btScalar half,
                  btScalar& t, btVector3& n) {
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::clamp(o[axis], -half, half);
    if ((o - onAxis).length2() <= r * r) return false;  // starts inside
    bool found = false;
    btScalar best = BT_LARGE_FLOAT;
    btVector3 o2 = o, d2 = d;
    o2[axis] = 0;
    d2[axis] = 0;
    const btScalar a = d2.dot(d2);
    if (a > btScalar(0)) {
        const btScalar b = o2.dot(d2);
        const btScalar k = o2.dot(o2) - r * r;
        const btScalar disc = b * b - a * k;
        if (k > 0 && disc >= 0) {
            const btScalar enter = (-b - std::sqrt(disc)) / a;
            const btScalar along = o[axis] + d[axis] * enter;
            if (enter >= 0 && enter <= 1 && along >= -half && along <= half) {
                best = enter;
                n = (o2 + d2 * enter) / r;
                found = true;
            }
        }
    }
    for (const btScalar end : {-half, half}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        btScalar ball = 0;
        btVector3 normal;
        if (EnterBall(o, d, c, r, ball, normal) && ball < best) {
            best = ball;
            n = normal;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

bool Covered(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           type == CAPSULE_SHAPE_PROXYTYPE;
}

// The entry of the world segment into one shape at `pose` (one that is Covered).
bool EnterShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                const btVector3& to, btScalar& t, btVector3& normal) {
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - o;
    btVector3 n;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = EnterBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                           t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = EnterBall(o, d, btVector3(0, 0, 0),
                            static_cast<const btSphereShape&>(shape).getRadius(), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            hit = EnterCapsule(o, d, cap.getUpAxis(), cap.getRadius(), cap.getHalfHeight(), t, n);
            break;
        }
        default:
            return false;
    }
    if (hit) normal = (pose.getBasis() * n).normalized();
    return hit;
}

// Walks the broadphase along the ray as Bullet's rayTest does, testing boxes, balls
// and capsules (alone or as the children of a body's compound) exactly; meshes go to
// Bullet's own test.
struct RayWalk final : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, RayHitsCallback& hits)
        : from_(from), to_(to), hits_(hits) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (hits_.m_closestHitFraction == btScalar(0)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!hits_.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& pose = o->getWorldTransform();
        if (Covered(*shape)) {
            Test(*o, *shape, pose, -1);
            return true;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            bool all = true;
            for (int i = 0; i < compound.getNumChildShapes() && all; ++i)
                all = Covered(*compound.getChildShape(i));
            if (all) {
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    Test(*o, *compound.getChildShape(i), pose * compound.getChildTransform(i), i);
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(fromPose_, toPose_, o, shape, pose, hits_);
        return true;
    }

private:
    void Test(btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose,
              int child) {
        btScalar t = 0;
        btVector3 normal;
        if (!EnterShape(shape, pose, from_, to_, t, normal) || !(t < hits_.m_closestHitFraction))
            return;
        btCollisionWorld::LocalShapeInfo part{-1, child};
        btCollisionWorld::LocalRayResult r(&o, child >= 0 ? &part : nullptr, normal, t);
        hits_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    btTransform fromPose_, toPose_;
    RayHitsCallback& hits_;
};

}  // namespace

void CastRayIn(btCollisionWorld& world, const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance, LayerMask mask, QueryTriggers triggers, bool all,
               std::vector<RaycastHit>& out) {
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return;
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, Physics::kMaxCastDistance);
    // The hits' scratch keeps its storage from cast to cast.
    static thread_local std::vector<RayHit> scratch;
    RayHitsCallback cb(scratch);
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = Bt(origin);
    cb.all = all;
    const btVector3 to = Bt(origin + dir * reach);
    RayWalk walk(cb.from, to, cb);
    world.getBroadphase()->rayTest(cb.from, to, walk);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.distance = h.fraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(Glm(h.normal));
        hit.collider = h.rec->collider;
        out.push_back(hit);
    }
}

std::vector<ColliderRecord*> OverlapSphereIn(btCollisionWorld& world, const glm::vec3& center,
                                             float radius, LayerMask mask, QueryTriggers triggers) {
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
            return QueryAdmitsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                     mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0.f) return 0.f;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
            // A compound's child arrives with its own shape; a mesh arrives as a triangle.
            auto* rec = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
            if (!rec) rec = ResolveCollider(other->getCollisionObject(), -1);
            if (rec && QueryAdmits(*rec, mask, triggers)) found.push_back(rec);
            return 0.f;
        }
    } callback;
    callback.probe = &probe;
    callback.mask = mask;
    callback.triggers = triggers;
    world.contactTest(&probe, callback);

    auto& found = callback.found;
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void DrawWorldLines(btCollisionWorld& world,
                    const std::vector<std::unique_ptr<ColliderRecord>>& colliders,
                    DebugLines& out) {
    LineCollector collector;
    collector.out = &out;
    world.setDebugDrawer(&collector);
    world.debugDrawWorld();
    // The standing solids are not in the world's list; they are drawn as Bullet draws
    // a static object, in the colour of its activation.
    const btIDebugDraw::DefaultColors colors = collector.getDefaultColors();
    for (const auto& rec : colliders) {
        const btCollisionObject* o = rec->object.get();
        if (!o || o->getWorldArrayIndex() >= 0) continue;
        const btVector3 color = o->getActivationState() == ISLAND_SLEEPING
                                    ? colors.m_deactivatedObject
                                    : colors.m_activeObject;
        world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
    }
    world.setDebugDrawer(nullptr);
}

}  // namespace rf
