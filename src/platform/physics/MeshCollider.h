#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

#include <memory>

namespace rf {

// Static triangle geometry (ground, buildings). A mesh collider belongs to no body,
// since a moving concave mesh cannot be simulated soundly: it stays static geometry
// (moved only when game code moves its object), with a log line when it sits under a
// dynamic Rigidbody.
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> m) {
        mesh_ = std::move(m);
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace rf
