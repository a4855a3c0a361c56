#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace rf {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, seen from the receiving side: `normal` points
// from the other collider toward this one (the way this one is pushed), and
// `separation` is negative while they overlap.
struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What an OnCollisionEnter/Stay/Exit receiver learns about the other side. The
// pointers are valid during the call only; keep a Ref<> to hold on to them.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or none
    std::vector<ContactPoint> contacts;  // empty on exit
    // Velocity of the other side minus this side's, at the first contact point, as
    // the two met (before the step resolved the contact).
    glm::vec3 relativeVelocity{0.f};

    float relativeVelocityMagnitude() const { return glm::length(relativeVelocity); }
};

}  // namespace rf
