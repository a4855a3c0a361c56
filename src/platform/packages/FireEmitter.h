#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

// The tank-turret package's fire emitter: started and stopped. While it burns, its
// flame reaches `range` metres along its object's forward axis (a row of spheres of
// `radius`), and each `tickSeconds` every object the flame touches (other than the
// one it sits on) hears the weapon-hit message "ApplyDamage" with `damagePerTick`,
// once per object per tick, in the record a projectile sends (damagePerTick, owned by
// the root of its object). The flame's visible effect is the object `flame`.
class FireEmitter : public Behaviour {
public:
    Ref<GameObject> flame;
    float range = 12.f;
    float radius = 1.5f;
    int damagePerTick = 20;
    float tickSeconds = 0.25f;

    void StartFire();
    void StopFire();
    bool isFiring() const { return firing_; }
    int ticks() const { return ticks_; }

    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Burn();

    bool firing_ = false;
    float sinceTick_ = 0.f;
    int ticks_ = 0;
};

}  // namespace rf
