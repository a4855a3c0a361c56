#pragma once

#include "platform/physics/CenteredCollider.h"

namespace rf {

// A capsule along one local axis; `height` runs end to end, caps included, and is
// raised to 2 x radius when shorter (a sphere).
class CapsuleCollider final : public CenteredCollider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    // 0 = X, 1 = Y (default), 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace rf
