#pragma once

#include "platform/core/Component.h"
#include "platform/physics/TriangleMesh.h"

#include <memory>

namespace rf {

// Triangles that count as ground or walls for the navmesh without being colliders
// (a walkway that only looks solid). Read, with the object's transform, when the
// navmesh is built.
class NavMeshGeometry final : public Component {
public:
    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace rf
