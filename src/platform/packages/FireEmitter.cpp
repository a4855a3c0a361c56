/*
 * Deals damage in ticks along a flame while it is lit. StartFire and StopFire switch the firing
 * state and the flame object together. FixedUpdate adds up time and calls Burn when a tick is due,
 * which first gathers the touched objects and then messages them.
 */
#include "platform/packages/FireEmitter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <vector>

namespace rf {

void FireEmitter::StartFire() {
    if (firing_) return;
    firing_ = true;
    sinceTick_ = tickSeconds;  // the first touch burns at once
    if (flame) flame->SetActive(true);
}

void FireEmitter::StopFire() {
    firing_ = false;
    if (flame) flame->SetActive(false);
}

void FireEmitter::OnDisable() { StopFire(); }

void FireEmitter::FixedUpdate() {
    if (!firing_) return;
    sinceTick_ += Time::deltaTime();
    if (sinceTick_ + 1e-6f < tickSeconds) return;
    // Overshoot is dropped, not carried over: with steps of 0.02 and tickSeconds 0.25, ticks come
    // 0.26 apart.
    sinceTick_ = 0.f;
    Burn();
}

void FireEmitter::Burn() {
    ++ticks_;
    GameObject& own = transform().root().gameObject();
    std::vector<Ref<GameObject>> burnt;
    const glm::vec3 from = transform().position();
    const glm::vec3 along = transform().forward();
    // Range 12 and radius 1.5 give 8 spheres, centred at 0.75, 2.25 and so on up to 11.25, so
    // neighbours overlap.
    const int spheres = std::max(1, static_cast<int>(range / radius));
    for (int i = 0; i < spheres; ++i) {
        const glm::vec3 at = from + along * (radius * (static_cast<float>(i) + 0.5f));
        for (Collider* c : Physics::OverlapSphere(at, radius, kAllLayers, QueryTriggers::Ignore)) {
            GameObject* hit = &c->gameObject();
            // Colliders that share a body resolve to the body's object, so the duplicate check
            // below counts them once.
            if (Rigidbody* body = c->attachedRigidbody()) hit = &body->gameObject();
            if (&hit->transform().root().gameObject() == &own) continue;
            if (std::find(burnt.begin(), burnt.end(), Ref<GameObject>(hit)) != burnt.end()) continue;
            burnt.emplace_back(hit);
        }
    }
    for (auto& object : burnt)
        if (object) object->SendMessage("ApplyDamage", DamageRecord{damagePerTick, &own});
}

}  // namespace rf
