/*
 * Turns component settings into Bullet shapes and body properties, and moves objects in and out of
 * the world. A rebuild takes the body out, gives it a shape made from its solids, then applies the
 * settings, which compute inertia from that shape and add the body again. Leaving and re-entering
 * the broadphase is what makes Bullet ask again which pairs are allowed, so the record's class and
 * solids must be current before a body is added.
 */
#include "platform/physics/PhysicsRecords.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// btQuaternion takes w last, whereas glm's own constructor takes it first.
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(Bt(q), Bt(p)); }

btVector3 LocalInertia(BodyRecord& b, float mass) {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
        // From 2/5 x mass x radius squared: 0.4 x 0.25 = 0.1, so a mass of 10 gives 1 on each
        // axis.
        const float i = 0.1f * mass;  // a solid ball of radius 0.5
        return {i, i, i};
    }
    b.rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    // Bullet reads an inertia of 0 as infinite, which would stop the body turning about that axis;
    // the negated test also catches NaN.
    for (int k = 0; k < 3; ++k)
        if (!(inertia[k] > 0.f)) inertia[k] = 1e-4f * mass;
    return inertia;
}

}  // namespace

// Drag as the game sets it: each step the velocity is divided by (1 + drag x dt).
// Bullet damps by (1 - d)^dt, so d is chosen to give the same factor per step.
float DampingFor(float drag, float dt) {
    if (!(drag > 0.f) || !(dt > 0.f)) return 0.f;
    // Drag 1 at dt 0.02 gives 1 - (1 / 1.02)^50, about 0.628; Bullet then multiplies by
    // 0.372^0.02, about 0.98, which is 1 / 1.02 again.
    return std::clamp(1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt), 0.f, 1.f);
}

BulletPtr<btCollisionShape> MakeBulletShape(const ColliderShape& d, const glm::vec3& scale,
                                            BulletPtr<btTriangleMesh>& meshOut) {
    // The primitives need positive sizes; the mesh case uses the signed scale, so a mirrored
    // object gets mirrored triangles.
    const glm::vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ColliderKind::Box:
            return BulletPtr<btCollisionShape>(new btBoxShape(Bt(glm::abs(d.size) * s * 0.5f)));
        case ColliderKind::Sphere:
            return BulletPtr<btCollisionShape>(
                new btSphereShape(d.radius * std::max({s.x, s.y, s.z})));
        case ColliderKind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // Height 2, radius 0.5 and scale (1, 3, 2) along y give r = 0.5 x 2 = 1, h = 6 and a
            // cylinder of 4, since Bullet's capsule height leaves out the caps. A height below 2r
            // ends as a cylinder of 0, in effect a ball.
            const float r = d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float h = std::max(d.height * s[axis], 2.f * r);
            const float cylinder = h - 2.f * r;
            if (axis == 0) return BulletPtr<btCollisionShape>(new btCapsuleShapeX(r, cylinder));
            if (axis == 2) return BulletPtr<btCollisionShape>(new btCapsuleShapeZ(r, cylinder));
            return BulletPtr<btCollisionShape>(new btCapsuleShape(r, cylinder));
        }
        case ColliderKind::Mesh: {
            auto* tm = new btTriangleMesh(true, false);
            // The Bullet shape only points at these triangles, so the caller must keep `meshOut`
            // alive for as long as the shape.
            meshOut.reset(tm);
            const auto& v = d.mesh->vertices;
            const auto& ix = d.mesh->indices;
            // One or two indices left over at the end are ignored.
            for (size_t i = 0; i + 2 < ix.size(); i += 3)
                tm->addTriangle(Bt(v[ix[i]] * scale), Bt(v[ix[i + 1]] * scale),
                                Bt(v[ix[i + 2]] * scale), true);
            return BulletPtr<btCollisionShape>(new btBvhTriangleMeshShape(tm, true));
        }
    }
    return nullptr;
}

void ApplyBodySettings(BodyRecord& rec, btDiscreteDynamicsWorld& world, float stepLength, bool readd) {
    Rigidbody& b = *rec.body;
    btRigidBody& rb = *rec.rb;
    BodyClass cls = BodyClass::Dynamic;
    // Kinematic is tested first, so a kinematic body without mass is not reported.
    if (b.isKinematic()) {
        cls = BodyClass::Kinematic;
    } else if (!(b.mass() > 0.f)) {
        cls = BodyClass::Static;
        LogOnce(fmt::format("physics: the Rigidbody on \"{}\" has mass {} and is not "
                            "kinematic; it stays static",
                            b.gameObject().name, b.mass()));
    }
    // The removal comes before the class changes, and the new class is stored before the body is
    // added again, because the world's pair filter reads `cls` from the record.
    if (rec.inWorld && (readd || cls != rec.cls)) {
        world.removeRigidBody(&rb);
        rec.inWorld = false;
    }
    rec.cls = cls;
    const float mass = cls == BodyClass::Dynamic ? b.mass() : 0.f;
    rb.setMassProps(mass, cls == BodyClass::Dynamic ? LocalInertia(rec, mass) : btVector3(0, 0, 0));
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (cls == BodyClass::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (cls == BodyClass::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();

    if (b.useGravity()) {
        // addRigidBody hands the world's gravity to a dynamic body unless this flag is set, so
        // zeroing the gravity alone would not outlast joining the world.
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(DampingFor(b.drag(), stepLength), DampingFor(b.angularDrag(), stepLength));
    const auto frozen = [&](RigidbodyConstraints f) {
        // Despite its name this returns the factor for an axis: 0 when frozen, 1 when free.
        return HasConstraint(b.constraints(), f) ? 0.f : 1.f;
    };
    using RC = RigidbodyConstraints;
    rb.setLinearFactor(btVector3(frozen(RC::FreezePositionX), frozen(RC::FreezePositionY),
                                 frozen(RC::FreezePositionZ)));
    rb.setAngularFactor(btVector3(frozen(RC::FreezeRotationX), frozen(RC::FreezeRotationY),
                                  frozen(RC::FreezeRotationZ)));
    // The factors only scale later changes of velocity; speed already present on a newly frozen
    // axis has to be cut here.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    if (cls == BodyClass::Kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (cls == BodyClass::Dynamic) {
        // A plain state change does not get a body out of DISABLE_DEACTIVATION, so one that was
        // kinematic must be forced before it can sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // A body whose shape is still to be built joins when it is (RebuildBodyShape): it
    // goes into the broadphase once, with its own shape.
    if (!rec.inWorld && !rec.shapeDirty) {
        // Static and moving bodies get the same filter values; the world's overlap callback
        // decides which pairs are admitted.
        world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        rec.inWorld = true;
    }
}

void RebuildBodyShape(BodyRecord& rec, btDiscreteDynamicsWorld& world, float stepLength) {
    // Cleared first, because ApplyBodySettings at the end adds the body only when this is false.
    rec.shapeDirty = false;
    if (rec.inWorld) {
        world.removeRigidBody(rec.rb.get());
        rec.inWorld = false;
    }
    // Bullet's body still points at the old compound until setCollisionShape below, so it is kept
    // until this function returns.
    BulletPtr<btCompoundShape> old = std::move(rec.compound);
    btCollisionShape* use = rec.placeholder;
    // A shape used directly sits at the body's origin, so a lone solid qualifies only without
    // offset or rotation; w of 1 and -1 both mean no rotation. Otherwise it becomes a compound
    // with one child.
    const bool single = rec.solids.size() == 1 &&
                        glm::length(rec.solids[0]->localPosition) < 1e-6f &&
                        std::abs(std::abs(rec.solids[0]->localRotation.w) - 1.f) < 1e-6f;
    if (single) {
        use = rec.solids[0]->shape.get();
    } else if (!rec.solids.empty()) {
        rec.compound.reset(new btCompoundShape(false, static_cast<int>(rec.solids.size())));
        // Children are added in the order of `solids`, which lets ResolveCollider use a child
        // index as an index into that list.
        for (ColliderRecord* c : rec.solids)
            rec.compound->addChildShape(Pose(c->localPosition, c->localRotation), c->shape.get());
        use = rec.compound.get();
    }
    rec.rb->setCollisionShape(use);
    ApplyBodySettings(rec, world, stepLength);
}

void SetLocalPose(ColliderRecord& rec, const BodyRecord& body, const glm::vec3& p,
                  const glm::quat& q) {
    const Transform& bt = body.body->transform();
    const glm::quat inv = glm::inverse(bt.rotation());
    // The body's scale is left out, as the shape already contains the collider's. With the body at
    // (5, 0, 0) turned 90 degrees about y, a collider at (7, 0, 0) gets (0, 0, 2).
    rec.localPosition = inv * (p - bt.position());
    rec.localRotation = glm::normalize(inv * q);
}

void AddStandingObject(btCollisionWorld& world, btCollisionObject& o) {
    // What Bullet's addCollisionObject does, less the entry in the object list.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The object's world array index stays negative, and that is how RemoveObject and ReAddObject
    // recognise a standing object.
    o.setBroadphaseHandle(world.getBroadphase()->createProxy(
        lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::DefaultFilter,
        btBroadphaseProxy::AllFilter, world.getDispatcher()));
}

void RemoveObject(btCollisionWorld& world, btCollisionObject& o) {
    if (o.getWorldArrayIndex() >= 0) {
        world.removeCollisionObject(&o);
        return;
    }
    // An object with no proxy is in no world, so removing it twice does nothing.
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            proxy, world.getDispatcher());
        world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
        o.setBroadphaseHandle(nullptr);
    }
}

void ReAddObject(btDiscreteDynamicsWorld& world, btCollisionObject& o) {
    // Read before the removal, which takes away the index of a listed object and would make it
    // look standing.
    const bool standing = o.getWorldArrayIndex() < 0;
    RemoveObject(world, o);
    if (standing)
        AddStandingObject(world, o);
    else
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
}

void ReAddBody(btDiscreteDynamicsWorld& world, BodyRecord& b) {
    // A body still waiting for its shape gets its pairs when RebuildBodyShape adds it.
    if (!b.inWorld) return;
    world.removeRigidBody(b.rb.get());
    world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

}  // namespace rf
