#pragma once

#include "platform/physics/Collider.h"

namespace rf {

// The primitive colliders (box, sphere, capsule): a shape placed at `center` in its
// object's local space.
class CenteredCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }

protected:
    ColliderShape CenteredShape(ColliderKind kind) const {
        ColliderShape s;
        s.kind = kind;
        s.center = center_;
        return s;
    }

private:
    glm::vec3 center_{0.f};
};

}  // namespace rf
