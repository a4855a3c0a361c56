/*
 * Adds the radius to the shape CenteredShape prepares.
 */
#include "platform/physics/SphereCollider.h"

namespace rf {

ColliderShape SphereCollider::shape() const {
    ColliderShape s = CenteredShape(ColliderKind::Sphere);
    s.radius = radius_;
    return s;
}

}  // namespace rf
