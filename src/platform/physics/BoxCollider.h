#pragma once

#include "platform/physics/Collider.h"

namespace rf {

class BoxCollider final : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
};

}  // namespace rf
