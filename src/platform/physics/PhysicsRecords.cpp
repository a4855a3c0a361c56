/*
 * Tells what a Bullet object stands for and whether a query admits it. The object's user index
 * holds a kind and its user pointer a record; the two must agree, because the kind alone decides
 * the cast. QueryAdmitsObject judges a whole object, while QueryAdmits judges one collider, such
 * as the one ResolveCollider picks from a body.
 */
#include "platform/physics/PhysicsRecords.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Transform.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>

namespace rf {

void BulletDelete::operator()(btCollisionObject* p) const { delete p; }
void BulletDelete::operator()(btRigidBody* p) const { delete p; }
void BulletDelete::operator()(btCollisionShape* p) const { delete p; }
void BulletDelete::operator()(btCompoundShape* p) const { delete p; }
void BulletDelete::operator()(btTriangleMesh* p) const { delete p; }

std::uint64_t RelativeSerial(const Transform& t, const Transform* stop) {
    if (!stop) return t.worldSerial();
    std::uint64_t newest = 0;
    // Serials of 7 on `t`, 9 on its parent and 12 on `stop` give 9; if `t` is itself `stop`, the
    // result is 0.
    for (const Transform* x = &t; x && x != stop; x = x->parent())
        newest = std::max(newest, x->localSerial());
    return newest;
}

int LayerOf(const GameObject& o) {
    if (o.layer >= 0 && o.layer < 32) return o.layer;
    LogOnce(fmt::format("physics: \"{}\" is on layer {}, outside 0..31; it counts as layer 0",
                        o.name, o.layer));
    return 0;
}

ColliderRecord* ResolveCollider(const btCollisionObject* o, int index) {
    switch (static_cast<ProxyKind>(o->getUserIndex())) {
        case ProxyKind::Body: {
            auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            if (b->solids.empty()) return nullptr;
            // Without a compound the body uses its one solid's shape directly, so the index is not
            // needed.
            if (!b->compound) return b->solids.front();
            if (index < 0 || index >= static_cast<int>(b->solids.size())) return nullptr;
            return b->solids[static_cast<size_t>(index)];
        }
        case ProxyKind::Collider:
            return static_cast<ColliderRecord*>(o->getUserPointer());
        default: return nullptr;
    }
}

bool QueryAdmits(const ColliderRecord& rec, LayerMask mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && rec.trigger) return false;
    return (mask & (1u << LayerOf(rec.collider->gameObject()))) != 0;
}

bool QueryAdmitsObject(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
    switch (static_cast<ProxyKind>(o->getUserIndex())) {
        case ProxyKind::Body:
            // Mask and trigger setting are not applied to a body here: its solids can be on
            // different layers, so that test needs a single collider.
            return !static_cast<const BodyRecord*>(o->getUserPointer())->solids.empty();
        case ProxyKind::Collider:
            return QueryAdmits(*static_cast<const ColliderRecord*>(o->getUserPointer()), mask, triggers);
        default: return false;
    }
}

}  // namespace rf
