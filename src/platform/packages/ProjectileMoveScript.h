#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/PooledAllocator.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace rf {

// The effects package's straight projectile: flies straight ahead at `speed` with a
// random aim spread, shows a muzzle flash where it starts, and ends at its first
// contact: the hit effect (and hit sound) at the contact, its trails detached and left
// to fade for `trailFade` seconds, the projectile itself removed.
//
// Contacts are trigger contacts, so the projectile needs a collider set as a trigger
// and a body (kinematic, or dynamic without gravity). Contacts with objects tagged
// "Bullet" are ignored. A game adds its own rule by overriding OnContact, which hears
// every contact first, "Bullet" ones included.
//
// Spread: `accuracy` is a percentage; below 100 the aim is turned by up to
// (100 - accuracy) / 100 x `maxSpread` degrees about two axes.
class ProjectileMoveScript : public Behaviour {
public:
    float speed = 30.f;
    float accuracy = 100.f;
    float maxSpread = 10.f;
    float lifetime = 5.f;
    Prefab muzzlePrefab;
    Prefab hitPrefab;
    // In the engine's pooled blocks: a shot made each volley lists its trail without
    // calling malloc.
    std::vector<Ref<GameObject>, PooledAllocator<Ref<GameObject>>> trails;
    float trailFade = 1.f;
    AudioClipRef shotSFX;
    AudioClipRef hitSFX;

    // Each flight begins when the projectile is enabled: made, or handed out by its
    // pool again.
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    bool hasEnded() const { return ended_; }

protected:
    virtual void OnContact(Collider& /*other*/) {}

private:
    void End(const glm::vec3& point);

    float age_ = 0.f;
    bool ended_ = false;
};

}  // namespace rf
