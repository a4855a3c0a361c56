#include "platform/physics/CapsuleCollider.h"

namespace rf {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace rf
