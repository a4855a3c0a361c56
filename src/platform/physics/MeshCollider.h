#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

#include <memory>

namespace rf {

// Static triangle geometry (ground, buildings). A mesh collider never moves with a
// body: under a Rigidbody it stays static where its object is (with a log line when
// the body is dynamic), since a moving concave mesh cannot be simulated soundly.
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
