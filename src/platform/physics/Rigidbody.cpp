/*
 * Carries a component's settings, pose, velocity and pushes over to the Bullet body held in its
 * record. Setters store the value first and then have the world refresh the body, so a setting
 * made outside a world stays in its field. Without a record, velocities live in the component's
 * own fields and the pose is the transform's; with one, both are read from Bullet. Pushes reach
 * dynamic bodies only and are otherwise dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace rf {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's accessors are read w first because the glm constructor takes w before x, y and z.
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// The Bullet body when it is simulated and moved by forces.
btRigidBody* Dynamic(BodyRecord* rec) {
    // Null for no record as well as for static and kinematic bodies, so one test covers every case
    // where a push must do nothing.
    return rec && rec->cls == BodyClass::Dynamic ? rec->rb.get() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() { gameObject().scene().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (world_) world_->Refresh(*this);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (world_) world_->Refresh(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (world_) world_->Refresh(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (world_) world_->Refresh(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // An unchanged value returns early and spares the refresh.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (world_) world_->Refresh(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (world_) world_->Refresh(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (!record_) return velocity_;
    if (record_->cls == BodyClass::Static) return glm::vec3(0.f);
    return Glm(record_->rb->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!record_) {
        velocity_ = v;
        return;
    }
    // On a static or kinematic body the write is lost: neither Bullet nor the held field takes it.
    if (btRigidBody* rb = Dynamic(record_)) {
        // Bullet stores the velocity as given, so the axis factor is applied here: (3, 4, 0) with
        // factor (1, 0, 1) becomes (3, 0, 0).
        rb->setLinearVelocity(Bt(v) * rb->getLinearFactor());
        // Setting a velocity does not wake a sleeping body; without this it would stay put.
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!record_) return angularVelocity_;
    if (record_->cls == BodyClass::Static) return glm::vec3(0.f);
    return Glm(record_->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!record_) {
        angularVelocity_ = w;
        return;
    }
    if (btRigidBody* rb = Dynamic(record_)) {
        rb->setAngularVelocity(Bt(w) * rb->getAngularFactor());
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::position() const {
    if (!record_) return transform().position();
    // Takes up a transform write made since the last step, which Bullet's pose would otherwise
    // miss.
    world_->Sync(const_cast<Rigidbody&>(*this));
    return Glm(record_->rb->getWorldTransform().getOrigin());
}

glm::quat Rigidbody::rotation() const {
    if (!record_) return transform().rotation();
    world_->Sync(const_cast<Rigidbody&>(*this));
    return Glm(record_->rb->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    // A teleport sets the whole pose, so the current rotation goes along; reading it syncs first
    // and keeps a pending turn.
    if (world_)
        world_->Teleport(*this, p, rotation());
    else
        transform().SetPosition(p);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    if (world_)
        world_->Teleport(*this, position(), glm::normalize(q));
    else
        transform().SetRotation(q);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* rb = Dynamic(record_);
    if (!rb) return;
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(Bt(force)); break;
        // Multiplying by the mass cancels Bullet's division by it: 2 m/s² on a mass of 4 is a
        // force of 8.
        case ForceMode::Acceleration: rb->applyCentralForce(Bt(force * mass_)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(Bt(force)); break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + Bt(force) * rb->getLinearFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Dynamic(record_)) return;
    // The turning response depends on the body's shape: build what joined first.
    world_->Flush();
    // Fetched again because the flush may have rebuilt or reclassified the body.
    btRigidBody* rb = Dynamic(record_);
    if (!rb) return;
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(Bt(torque)); break;
        // Summed in the record, so several calls before a step add up.
        case ForceMode::Acceleration: record_->pendingAngularAcceleration += torque; break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(Bt(torque)); break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + Bt(torque) * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float power, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!Dynamic(record_)) return;
    const glm::vec3 centre = this->position();
    const float distance = glm::length(centre - position);
    if (radius > 0.f && distance > radius) return;
    // With power 100 and radius 10, a centre 4 away gets 0.6 x 100 = 60; at the very edge it gets
    // 0.
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    // Only the direction uses the lowered blast point: blast at the origin, centre (3, 0, 0) and
    // modifier 4 give (3, 4, 0), so (0.6, 0.8, 0), while the distance stays 3.
    glm::vec3 dir = centre - (position - glm::vec3(0.f, upwardsModifier, 0.f));
    const float len = glm::length(dir);
    // A centre on the lowered point has no direction, so it is pushed straight up instead of
    // dividing by zero.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.f, 1.f, 0.f);
    AddForce(dir * (power * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Dynamic(record_);
    // False for static and kinematic bodies and outside a world.
    return rb && !rb->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Dynamic(record_)) rb->activate(true);
}

}  // namespace rf
