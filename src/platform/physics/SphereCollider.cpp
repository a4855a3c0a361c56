#include "platform/physics/SphereCollider.h"

namespace rf {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace rf
