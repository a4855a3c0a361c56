#pragma once

#include "platform/physics/ContactTracker.h"
#include "platform/physics/TriggerBounds.h"

#include <memory>
#include <vector>

struct btBroadphasePair;
class btCollisionConfiguration;
class btCollisionDispatcher;
struct btDispatcherInfo;

namespace rf {

// Manifold points farther apart than this do not count as touching.
inline constexpr float kTouchSlop = 0.01f;

// The world's narrow phase and what it found: owns Bullet's dispatcher (whose pair
// callback decides trigger pairs by bounds where it can) and, after each step, hands
// the pairs touching to the tracker.
class ContactHarvest {
public:
    ContactHarvest(btCollisionConfiguration& config, ContactTracker& tracker);
    ~ContactHarvest();
    ContactHarvest(const ContactHarvest&) = delete;
    ContactHarvest& operator=(const ContactHarvest&) = delete;

    btCollisionDispatcher& dispatcher();

    // Before a step: forgets the trigger pairs bounds decided in the last one.
    void BeginStep() { boundTouches_.clear(); }

    // After a step: reports every pair touching to the tracker. Solids at rest against
    // each other (asleep, or asleep on something static) stay in touch without a call
    // each step and are held by the tracker. With `keepHolds` (nothing woke, fell
    // asleep or changed in the world since the last harvest) their manifolds are as
    // they were and are not looked at: a sleeping stack costs a check per manifold.
    void Harvest(bool keepHolds);

private:
    struct Dispatcher;
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info);
    static void TriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                    const btDispatcherInfo& info);

    ContactTracker& tracker_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::vector<BoundTouch> boundTouches_;  // trigger pairs found touching by bounds alone, this step
};

}  // namespace rf
