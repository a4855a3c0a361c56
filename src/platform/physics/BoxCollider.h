/*
 * Keeps a box's full extents and reports a new size through ShapeChanged, so the physics world
 * rebuilds the shape.
 */
#pragma once

#include "platform/physics/CenteredCollider.h"

namespace rf {

class BoxCollider final : public CenteredCollider {
public:
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    glm::vec3 size_{1.f};
};

}  // namespace rf
