/*
 * Runs a check once a second over one slot per point. A slot holds the car it last took from the
 * pool, and an inactive car starts that slot's count toward a replacement. Disabling stops the
 * checks but leaves cars and slots as they are.
 */
#include "enemies/TrafficCarSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/scene/ObjectPool.h"

namespace rf {

namespace {
constexpr float kCheckEvery = 1.f;
}

void TrafficCarSpawner::OnEnable() {
    if (!car) {
        LogOnce(gameObject().name + ": traffic spawner without a car");
        return;
    }
    // Slots survive a disable, so a car still active is kept and not doubled.
    slots_.resize(points.size());
    // The first cars are there at once; later ones wait out the delay.
    for (auto& slot : slots_) slot.goneFor = respawnDelay;
    Check();
    InvokeRepeating(&TrafficCarSpawner::Check, kCheckEvery, kCheckEvery);
}

void TrafficCarSpawner::OnDisable() { CancelInvoke(&TrafficCarSpawner::Check); }

void TrafficCarSpawner::Check() {
    for (size_t i = 0; i < slots_.size() && i < points.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.car && slot.car->activeSelf()) continue;
        // With a delay of 10, ten checks count from 0 to 10 and the eleventh places the car.
        if (slot.goneFor < respawnDelay) {
            slot.goneFor += kCheckEvery;
            continue;
        }
        const Transform* at = points[i].Get();
        if (!at) continue;
        slot.car = ObjectPool::Get(car, at->position(), at->rotation());
        slot.goneFor = 0.f;
        if (route.size() >= 2 && slot.car) {
            auto* driver = slot.car->GetComponent<TrafficCar>();
            // A pooled car may already carry a driver from an earlier use.
            if (!driver) driver = &slot.car->AddComponent<TrafficCar>();
            driver->route = route;
            driver->speed = speed;
            driver->PlaceOnRoute(at->position());
        }
    }
}

}  // namespace rf
