#pragma once

#include "platform/physics/Collider.h"

namespace rf {

class SphereCollider final : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace rf
