#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rf {

class PhysicsWorld;
struct BodyRecord;

// How a force or torque is applied. Force and Acceleration act over the next physics
// step (Acceleration ignores the mass); Impulse and VelocityChange change the velocity
// at once (VelocityChange ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// A simulated body. The colliders on its object and below it (those without a
// Rigidbody of their own closer to them) are its shape; its centre of mass is the
// object's origin.
//
// Pose: after each physics step a dynamic body writes its pose into its object's
// transform. Game code that writes the transform (position or rotation) moves the body
// there before the next step: a teleport for a dynamic body (its velocity kept), a
// move for a kinematic body (which pushes dynamic bodies in its way).
//
// A dynamic body needs a mass above 0: a body with mass 0 or less that is not
// kinematic stays static (it does not move, forces do nothing), with one log line.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: each step the velocity is divided by (1 + drag x step length).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    // The same for the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // A kinematic body is moved only by its transform (or SetPosition/SetRotation).
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // World velocity in m/s; for a kinematic body, the speed of its last move.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    float speed() const { return glm::length(velocity()); }

    // The body's pose; setting it moves the object's transform too, at once.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`: along the line from the blast (lowered by
    // `upwardsModifier` on the vertical axis, which lifts what it throws) to the body's
    // centre, of strength `power` x (1 - distance / radius), the distance taken from the
    // blast to the centre. A body whose centre is farther than `radius` is not touched;
    // a radius of 0 pushes with full power at any distance.
    void AddExplosionForce(float power, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Held while the body is outside a world (before its first OnEnable).
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};

    PhysicsWorld* world_ = nullptr;
    BodyRecord* record_ = nullptr;
};

}  // namespace rf
