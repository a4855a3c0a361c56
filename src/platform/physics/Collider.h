#pragma once

#include "platform/core/Component.h"
#include "platform/physics/TriangleMesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace rf {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local space (before the object's scale), as the
// physics world and the navmesh builder read it.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};  // box: full extent along each axis
    float radius = 0.5f;  // sphere and capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriangleMesh> mesh;

    // Empty when the shape can be simulated; otherwise why not ("size 0 x 1 x 1").
    std::string Fault() const;
};

// The base of every collider. A collider takes part while it is enabled on an active
// object: it joins its scene's physics world in OnEnable and leaves it in OnDisable.
//
// Its rigid body is the first enabled Rigidbody on its own object or above it; a
// collider with none is static. A collider whose shape has no volume (a size, radius
// or height of 0 or less, an empty mesh) is left out of the world, with one log line,
// until its shape is fixed.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // Whether a static, solid collider counts as ground or walls for the navmesh (on by
    // default); colliders with a body and triggers never do.
    bool navigationStatic() const { return navigationStatic_; }
    void SetNavigationStatic(bool value) { navigationStatic_ = value; }

    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when their shape changes, so the world rebuilds it.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;
    bool isTrigger_ = false;
    bool navigationStatic_ = true;
};

}  // namespace rf
