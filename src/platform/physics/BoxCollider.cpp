#include "platform/physics/BoxCollider.h"

namespace rf {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace rf
