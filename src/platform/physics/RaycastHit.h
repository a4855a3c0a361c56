#pragma once

#include <glm/glm.hpp>

namespace rf {

class Collider;
class Rigidbody;
class Transform;

// The result of a ray or line cast. `collider` is valid during the current frame.
struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // faces back toward the ray's origin
    float distance = 0.f;   // from the ray's origin along its direction
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace rf
