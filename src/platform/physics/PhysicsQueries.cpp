/*
 * Runs ray casts, sphere overlaps and debug drawing against a Bullet world and turns the results
 * into the engine's own types. Both queries filter twice: whole collision objects are sifted
 * before the detailed test, then each reported hit is traced to its collider record and checked
 * again, since one body can carry several colliders. Hits are gathered in callbacks that live for
 * one call, then sorted, so the order of results does not depend on Bullet's traversal.
 */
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
// btTransform takes the rotation first, the reverse of the order here.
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
    // debugDrawWorld asks for this mode to decide what to draw; wireframe makes it send the
    // shapes' edges through drawLine.
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

// A collider with a collision object of its own is placed by that object. One that is part of a
// body has only a pose local to it, so the body's current transform is applied on top.
btTransform WorldPoseOf(const ColliderRecord& rec) {
    if (rec.object) return rec.object->getWorldTransform();
    if (rec.body)
        return rec.body->rb->getWorldTransform() * Pose(rec.localPosition, rec.localRotation);
    return btTransform::getIdentity();
}

// Whether the point lies inside the collider's volume (meshes have none).
bool Contains(const ColliderRecord& rec, const btVector3& worldPoint) {
    if (!rec.shape) return false;
    // The point is moved into the shape's own space, so the tests below can ignore the collider's
    // position and rotation. Their comparisons are strict: a point exactly on the surface is
    // outside.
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
            // The nearest point on the capsule's inner segment; the half height leaves out the
            // round caps. With half height 1 and radius 0.5, a point 1.3 up the axis clamps to 1
            // and is 0.3 away, so inside; at 1.6 it is 0.6 away, so outside.
            onAxis[axis] = std::clamp(p[axis], -cap.getHalfHeight(), cap.getHalfHeight());
            return (p - onAxis).length() < cap.getRadius();
        }
        default: return false;
    }
}

struct RayHitsCallback final : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderRecord* rec;
        btScalar fraction;
        btVector3 normal;
    };
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    btVector3 from;
    bool all = false;
    std::vector<Hit> hits;  // the nearest only, unless `all`

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAdmitsObject(
            static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    // Bullet takes the returned fraction as the new limit of the ray. Returning
    // m_closestHitFraction unchanged skips a hit without shortening the search, so colliders
    // behind a rejected one are still found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body of several colliders the "triangle" index is the compound child.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = ResolveCollider(r.m_collisionObject, index);
        if (!rec || !QueryAdmits(*rec, mask, triggers) || Contains(*rec, from))
            return m_closestHitFraction;
        // A local normal is only rotated into world space; a direction must not pick up the
        // object's position.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // The limit is never lowered in this mode, so farther hits keep coming. A mesh can report
        // several triangles for one ray: fractions 0.6 and then 0.3 on the same record leave one
        // hit at 0.3.
        if (all) {
            for (Hit& h : hits)
                if (h.rec == rec) {
                    if (r.m_hitFraction < h.fraction) h = {rec, r.m_hitFraction, n};
                    return m_closestHitFraction;
                }
            hits.push_back({rec, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        // Lowering the limit makes Bullet pass over anything farther, so a later hit can simply
        // replace this one.
        hits.assign(1, {rec, r.m_hitFraction, n});
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

}  // namespace

std::vector<RaycastHit> CastRayIn(btCollisionWorld& world, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers, bool all) {
    const float len = glm::length(direction);
    // The negated tests also reject NaN. A direction too short to normalize, or a distance of zero
    // or less, finds nothing.
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return {};
    const glm::vec3 dir = direction / len;
    // The ray needs a finite end point, so an infinite distance is cut to the maximum here.
    const float reach = std::min(maxDistance, Physics::kMaxCastDistance);
    RayHitsCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = Bt(origin);
    cb.all = all;
    world.rayTest(cb.from, Bt(origin + dir * reach), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        // Fractions run over the ray actually cast, so they scale by `reach`, not by maxDistance:
        // with reach 200, a fraction of 0.25 is a distance of 50.
        hit.distance = h.fraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(Glm(h.normal));
        hit.collider = h.rec->collider;
        out.push_back(hit);
    }
    return out;
}

std::vector<ColliderRecord*> OverlapSphereIn(btCollisionWorld& world, const glm::vec3& center,
                                             float radius, LayerMask mask, QueryTriggers triggers) {
    // Negative and NaN radii find nothing, while zero is raised to a tiny sphere and so works as a
    // point probe.
    if (!(radius >= 0.f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; it and its shape need only outlive the contactTest
    // call.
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
            // A positive distance is a gap between the surfaces; zero, just touching, counts as
            // overlap.
            if (cp.getDistance() > 0.f) return 0.f;
            // The probe may come as either of the two objects, so the other one is picked by
            // comparison.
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
    // One collider can be found once per contact point. Sorting by id puts repeats side by side
    // for unique to drop and fixes the order: ids 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void DrawWorldLines(btCollisionWorld& world, DebugLines& out) {
    LineCollector collector;
    collector.out = &out;
    world.setDebugDrawer(&collector);
    world.debugDrawWorld();
    // The collector dies with this call, so the world must not keep a pointer to it.
    world.setDebugDrawer(nullptr);
}

}  // namespace rf
