#include "platform/physics/ContactHarvest.h"

#include "platform/physics/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

namespace rf {
namespace {

glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

constexpr size_t kPointsPerManifold = MANIFOLD_CACHE_SIZE;

ColliderRecord* TriggerOf(const btCollisionObject* o) {
    if (static_cast<ProxyKind>(o->getUserIndex()) != ProxyKind::Collider) return nullptr;
    auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
    return rec->trigger ? rec : nullptr;
}

glm::vec3 VelocityAt(const ColliderRecord& c, const glm::vec3& point) {
    const BodyRecord* b = c.body;
    if (!b || b->cls == BodyClass::Static) return glm::vec3(0.f);
    const glm::vec3 r = point - Glm(b->rb->getCenterOfMassPosition());
    if (b->cls == BodyClass::Dynamic) return b->preVelocity + glm::cross(b->preAngularVelocity, r);
    return Glm(b->rb->getLinearVelocity()) + glm::cross(Glm(b->rb->getAngularVelocity()), r);
}

// Whether the object cannot move this step: static, or a dynamic body asleep.
bool Resting(const btCollisionObject* o) {
    const BodyRecord* b = nullptr;
    switch (static_cast<ProxyKind>(o->getUserIndex())) {
        case ProxyKind::Body: b = static_cast<const BodyRecord*>(o->getUserPointer()); break;
        case ProxyKind::Collider: b = static_cast<const ColliderRecord*>(o->getUserPointer())->body; break;
        default: return false;
    }
    if (!b || b->cls == BodyClass::Static) return true;
    return b->cls == BodyClass::Dynamic && !b->rb->isActive();
}

// The collider every point of a manifold on `o` stands for, when that does not
// depend on the point (anything but a body built from several colliders).
bool SingleCollider(const btCollisionObject* o, ColliderRecord*& out) {
    if (static_cast<ProxyKind>(o->getUserIndex()) == ProxyKind::Body &&
        static_cast<const BodyRecord*>(o->getUserPointer())->compound)
        return false;
    out = ResolveCollider(o, 0);
    return true;
}

void AddContact(ContactTracker::Touching& t, bool swapped, const ColliderRecord& c0,
                const ColliderRecord& c1, const btManifoldPoint& p) {
    const ColliderRecord& a = swapped ? c1 : c0;
    const ColliderRecord& b = swapped ? c0 : c1;
    ContactPoint cp;
    cp.point = Glm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 toward body 0.
    cp.normal = swapped ? -Glm(p.m_normalWorldOnB) : Glm(p.m_normalWorldOnB);
    cp.separation = p.getDistance();
    cp.thisCollider = a.collider;
    cp.otherCollider = b.collider;
    if (t.contacts.empty()) {
        t.relativeVelocity = VelocityAt(b, cp.point) - VelocityAt(a, cp.point);
        // Room for a whole manifold at once: the lists go round the pairs from step
        // to step, and each then takes any pair's points without growing.
        t.contacts.reserve(kPointsPerManifold);
    }
    t.contacts.push_back(cp);
}

}  // namespace

// Trigger pairs are decided by bounds where they can be (see NearCallback); every
// other pair goes through Bullet's own narrow phase.
struct ContactHarvest::Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* c, ContactHarvest* o) : btCollisionDispatcher(c), owner(o) {
        setNearCallback(&ContactHarvest::NearCallback);
    }
    ContactHarvest* owner;
};

ContactHarvest::ContactHarvest(btCollisionConfiguration& config, ContactTracker& tracker)
    : tracker_(tracker), dispatcher_(std::make_unique<Dispatcher>(&config, this)) {}

ContactHarvest::~ContactHarvest() = default;

btCollisionDispatcher& ContactHarvest::dispatcher() { return *dispatcher_; }

// A trigger's pair costs an exact (penetration) test only while the other crosses
// the trigger's surface: deep inside or clear of it, bounds alone decide, so a body
// that stays inside costs a few comparisons a step. The pair's manifold holds no
// points while bounds decide (Harvest clears trigger manifolds every step).
void ContactHarvest::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                  const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Only triggers have no contact response: every other pair goes straight on,
    // at the cost of a check.
    if (((o0->getCollisionFlags() | o1->getCollisionFlags()) &
         btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    TriggerNearCallback(pair, d, info);
}

// Out of line, so that the check above costs no more than a call.
[[gnu::noinline]] void ContactHarvest::TriggerNearCallback(btBroadphasePair& pair,
                                                           btCollisionDispatcher& d,
                                                           const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ContactHarvest& harvest = *static_cast<Dispatcher&>(d).owner;
    ColliderRecord* t0 = TriggerOf(o0);
    ColliderRecord* t1 = t0 ? nullptr : TriggerOf(o1);
    if ((t0 || t1) && d.needsCollision(o0, o1)) {
        auto& touches = harvest.boundTouches_;
        if (t0 && DecideTriggerPair(*t0, *o1, kTouchSlop, touches)) return;
        if (t1 && DecideTriggerPair(*t1, *o0, kTouchSlop, touches)) return;
        // Two triggers: the second may have the shape that bounds can decide.
        if (t0 && TriggerOf(o1) && DecideTriggerPair(*TriggerOf(o1), *o0, kTouchSlop, touches))
            return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

void ContactHarvest::Harvest(bool keepHolds) {
    if (!keepHolds) tracker_.ReleaseHolds();
    btCollisionDispatcher& d = *dispatcher_;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Bullet keeps a contact point until it drifts sideways or comes apart along
        // its normal; a body passing through a trigger leaves its entry point behind,
        // ever deeper. Trigger pairs push nothing, so their points are dropped after
        // each step and only what the next step finds counts.
        const bool throughTrigger =
            ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
             btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (!throughTrigger && Resting(o0) && Resting(o1)) {
            if (keepHolds) continue;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchSlop) continue;
                ColliderRecord* c0 = ResolveCollider(o0, p.m_index0);
                ColliderRecord* c1 = ResolveCollider(o1, p.m_index1);
                if (c0 && c1 && c0 != c1 && !c0->trigger && !c1->trigger)
                    tracker_.KeepTouching(c0->id, c1->id);
            }
            continue;
        }
        ColliderRecord* s0 = nullptr;
        ColliderRecord* s1 = nullptr;
        if (SingleCollider(o0, s0) && SingleCollider(o1, s1)) {
            // One pair for every point: looked up once.
            if (!s0 || !s1 || s0 == s1) {
                if (throughTrigger) m->clearManifold();
                continue;
            }
            ContactTracker::Touching* t = nullptr;
            bool swapped = false;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchSlop) continue;
                if (!t) {
                    t = &tracker_.Touch(s0->id, *s0->collider, s1->id, *s1->collider,
                                       s0->trigger || s1->trigger, swapped);
                    if (t->trigger) break;
                }
                AddContact(*t, swapped, *s0, *s1, p);
            }
            if (throughTrigger) m->clearManifold();
            continue;
        }
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchSlop) continue;
            ColliderRecord* c0 = ResolveCollider(o0, p.m_index0);
            ColliderRecord* c1 = ResolveCollider(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swapped = false;
            ContactTracker::Touching& t = tracker_.Touch(c0->id, *c0->collider, c1->id,
                                                        *c1->collider, c0->trigger || c1->trigger,
                                                        swapped);
            if (t.trigger) continue;
            AddContact(t, swapped, *c0, *c1, p);
        }
        if (throughTrigger) m->clearManifold();
    }
    for (const BoundTouch& t : boundTouches_) {
        bool swapped = false;
        tracker_.Touch(t.a->id, *t.a->collider, t.b->id, *t.b->collider, true, swapped);
    }
    boundTouches_.clear();
}

}  // namespace rf
