/*
 * Builds the capsule's shape from its center, radius, height and axis, as stored.
 */
#include "platform/physics/CapsuleCollider.h"

namespace rf {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s = CenteredShape(ColliderKind::Capsule);
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace rf
