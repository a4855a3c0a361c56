/*
 * Describes the box from its center and its full size.
 */
#include "platform/physics/BoxCollider.h"

namespace rf {

ColliderShape BoxCollider::shape() const {
    ColliderShape s = CenteredShape(ColliderKind::Box);
    s.size = size_;
    return s;
}

}  // namespace rf
