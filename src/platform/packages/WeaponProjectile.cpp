/*
 * Flies a projectile in physics steps and deals its damage. FixedUpdate ages it, turns it toward
 * its target, casts along the coming step and then either moves it or calls HitObject, which
 * passes explosive shots on to Explode. Every ending goes through End, and the flag set there
 * makes later steps and hits do nothing until OnEnable clears it.
 */
#include "platform/packages/WeaponProjectile.h"

#include "platform/core/GameObject.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rf {

void WeaponProjectile::OnEnable() {
    // A copy that is enabled again needs both resets: with the old flag still set, FixedUpdate
    // would return at once and the projectile would hang in place.
    age_ = 0.f;
    ended_ = false;
}

bool WeaponProjectile::IsOwnOrOwners(const GameObject& object) const {
    const Transform& t = object.transform();
    if (t.IsChildOf(transform())) return true;
    GameObject* shooter = owner.Get();
    return shooter && t.IsChildOf(shooter->transform());
}

void WeaponProjectile::FixedUpdate() {
    if (ended_) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        End(transform().position(), false);
        return;
    }
    Transform& self = transform();
    if (Transform* target = homingTarget.Get(); target && target->gameObject().activeInHierarchy()) {
        const glm::vec3 to = target->position() - self.position();
        if (glm::length(to) > 1e-3f) {
            const glm::vec3 want = glm::normalize(to);
            const glm::vec3 now = self.forward();
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp.
            const float angle = std::acos(std::clamp(glm::dot(now, want), -1.f, 1.f));
            const float step = glm::radians(turnRate) * dt;
            glm::vec3 heading = want;
            if (angle > step) {
                glm::vec3 axis = glm::cross(now, want);
                // With the target straight behind, the cross product is near zero and cannot be
                // normalized, so the turn goes about the projectile's own up axis.
                if (glm::length(axis) < 1e-6f) axis = self.up();
                heading = glm::angleAxis(step, glm::normalize(axis)) * now;
            }
            self.LookAt(self.position() + heading);
        }
    }
    const glm::vec3 from = self.position();
    const glm::vec3 dir = self.forward();
    const float reach = speed * dt;
    // The cast covers the whole step, 1.6 m at 80 m/s and 0.02 s, so a thin wall is not jumped
    // over. The first hit that is not skipped counts, which relies on the hits coming nearest
    // first.
    for (const RaycastHit& hit :
         Physics::RaycastAll(from, dir, reach, hitMask, QueryTriggers::Ignore)) {
        if (!hit.collider || IsOwnOrOwners(hit.collider->gameObject())) continue;
        // The hit is copied out: what the hit object does may cast again, which
        // reuses the world's list of hits.
        const RaycastHit first = hit;
        HitObject(first.collider->gameObject(), first.point);
        return;
    }
    self.SetPosition(from + dir * reach);
}

void WeaponProjectile::HitObject(GameObject& hit, const glm::vec3& point) {
    if (ended_) return;
    if (explosive) {
        Explode(point);
        return;
    }
    // Handling the damage may destroy the object hit, so it is held by a reference that is tested
    // again before each listener is called.
    Ref<GameObject> target = &hit;
    hit.SendMessage("ApplyDamage", DamageRecord{damage, owner});
    for (const auto& component : gameObject().components())
        if (auto* listener = dynamic_cast<DirectHitListener*>(component.get()); listener && target)
            listener->OnDirectHit(*target, damage, owner.Get());
    End(point, true);
}

void WeaponProjectile::Explode(const glm::vec3& point) {
    if (ended_) return;
    std::vector<Ref<GameObject>> reached;
    for (Collider* collider : Physics::OverlapSphere(point, explosionRadius)) {
        GameObject* object = &collider->gameObject();
        if (object == &gameObject()) continue;
        // An object with several colliders in the sphere is listed once and so damaged once.
        // Listing all of them before any message goes out keeps the handlers' own queries from
        // disturbing the loop over the colliders.
        if (std::find(reached.begin(), reached.end(), object) == reached.end())
            reached.emplace_back(object);
    }
    for (const Ref<GameObject>& object : reached)
        if (object) object->SendMessage("ApplyDamage", DamageRecord{damage, owner});
    End(point, true);
}

void WeaponProjectile::End(const glm::vec3& point, bool withEffect) {
    ended_ = true;
    if (withEffect && hitEffect) Spawn(hitEffect, point, glm::quat(1.f, 0.f, 0.f, 0.f));
    Despawn(gameObject());
}

}  // namespace rf
