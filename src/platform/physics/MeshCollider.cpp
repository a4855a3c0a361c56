/*
 * Describes the collider as a mesh shape, passing on mesh_, even null.
 */
#include "platform/physics/MeshCollider.h"

namespace rf {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Mesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace rf
