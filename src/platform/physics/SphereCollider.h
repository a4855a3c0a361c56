/*
 * Holds a sphere's radius, 0.5 until set, and calls ShapeChanged after each write, even of an
 * equal value.
 */
#pragma once

#include "platform/physics/CenteredCollider.h"

namespace rf {

class SphereCollider final : public CenteredCollider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace rf
