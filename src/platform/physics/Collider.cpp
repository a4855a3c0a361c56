/*
 * Ties a collider to its scene's physics world and checks whether its shape can be simulated.
 * Enabling registers it, disabling or destroying it unregisters it, and shape changes in between
 * mark it dirty for the world to rebuild.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

namespace rf {

std::string ColliderShape::Fault() const {
    switch (kind) {
        case ColliderKind::Box:
            // Written as a negated test so that NaN, which is not greater than 0 either, counts as
            // a fault too.
            if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f))
                return fmt::format("size {} x {} x {}", size.x, size.y, size.z);
            return {};
        case ColliderKind::Sphere:
            if (!(radius > 0.f)) return fmt::format("radius {}", radius);
            return {};
        case ColliderKind::Capsule:
            if (!(radius > 0.f) || !(height > 0.f))
                return fmt::format("radius {} and height {}", radius, height);
            if (direction < 0 || direction > 2) return fmt::format("axis {}", direction);
            return {};
        case ColliderKind::Mesh: {
            if (!mesh || mesh->triangleCount() == 0) return "no triangles";
            // An index equal to the vertex count is already out of range.
            for (std::uint32_t i : mesh->indices)
                if (i >= mesh->vertices.size())
                    return fmt::format("vertex index {} of {} vertices", i, mesh->vertices.size());
            return {};
        }
    }
    return {};
}

Rigidbody* FindAttachedBody(const Collider& c) {
    // A mesh collider gets no body even when one sits above it, so it counts as static.
    if (dynamic_cast<const MeshCollider*>(&c)) return nullptr;
    // The walk starts at the collider's own object, so the nearest enabled body wins over one
    // further up.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record's answer holds only until it is marked dirty; then, or while the collider has no
    // record, the hierarchy is searched afresh.
    if (record_ && !record_->dirty) return record_->body ? record_->body->body : nullptr;
    return FindAttachedBody(*this);
}

void Collider::OnEnable() { gameObject().scene().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->MarkDirty(*this);
}

}  // namespace rf
