#pragma once

#include "platform/core/PooledAllocator.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rf {

enum class ContactPhase { Enter, Stay, Exit };

// A pair's contact points, in the engine's shared pools: lists made for a new high of
// touching pairs take blocks from a chunk, not one allocation each.
using ContactList = std::vector<ContactPoint, PooledAllocator<ContactPoint>>;

// One contact call for a pair, to be handed out after the step. The contacts and the
// relative velocity are seen from `a` (the collider that joined the world first).
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    bool aLeft = false;  // a was disabled or deactivated: only b's side hears of it
    bool bLeft = false;
    Ref<Collider> a, b;
    ContactList contacts;
    glm::vec3 relativeVelocity{0.f};  // b's velocity minus a's
};

// Turns the pairs touching in each step into enter, stay and exit calls by comparing
// consecutive steps. Knows nothing of Bullet: the world reports what touches.
class ContactTracker {
    struct Live;

public:
    struct Touching {
        std::uint32_t idA = 0, idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        ContactList contacts;  // seen from a
        glm::vec3 relativeVelocity{0.f};
        Live* live = nullptr;  // the pair's entry in the live table
    };

    // The entry for this step's pair (created on first report); ids in any order,
    // the entry is kept with the lower id as `a`. `swapped` tells whether the caller's
    // first collider became `b`.
    Touching& Touch(std::uint32_t id0, Collider& c0, std::uint32_t id1, Collider& c1,
                    bool trigger, bool& swapped);
    // A pair at rest stays in touch without a call (no Stay), and is held: it stays in
    // touch in later steps without being reported, until ReleaseHolds or a Touch. A
    // pair not yet touching is not begun this way.
    void KeepTouching(std::uint32_t id0, std::uint32_t id1) {
        auto it = live_.find(id0 < id1 ? Key(id0, id1) : Key(id1, id0));
        if (it == live_.end() || it->second.fresh) return;
        Live& l = it->second;
        const bool newlySeen = l.seen != step_;
        if (newlySeen) {
            l.seen = step_;
            ++seenCount_;
        }
        if (!l.held) {
            l.held = true;
            ++heldCount_;
            if (newlySeen) ++heldSeen_;
        } else if (newlySeen) {
            ++heldSeen_;
        }
    }
    // Every held pair must be reported again (by Touch or KeepTouching) to go on.
    void ReleaseHolds();
    // The calls of the step, in a fixed order: the exits of colliders that left the
    // world since the last step, then every pair's call by ascending pair ids. The list
    // is the tracker's own, valid until the next FinishStep; in a steady scene (the
    // same pairs touching step after step) nothing is allocated for it.
    const std::vector<ContactEvent>& FinishStep();
    // The collider left the world: its pairs end, and its partners hear so at the
    // next FinishStep.
    void Forget(std::uint32_t id);

    size_t pairCount() const { return live_.size(); }

    // Hands one call to every component of both sides' objects (see PhysicsWorld).
    static void Deliver(const ContactEvent& e);

private:
    struct Live {
        std::uint32_t idA, idB;
        Ref<Collider> a, b;
        bool trigger;
        std::uint64_t seen;       // the last step in which the pair touched
        std::uint32_t current;    // its entry in current_ while seen == step_
        bool fresh;               // first touched in this step: its call is Enter
        bool touchedNow = false;  // reported by Touch in this step (not only kept)
        bool held = false;        // at rest: goes on without a report (KeepTouching)
    };
    // The exit that ends a live pair.
    static ContactEvent ExitOf(const Live& pair);
    static std::uint64_t Key(std::uint32_t lo, std::uint32_t hi) {
        return (static_cast<std::uint64_t>(lo) << 32) | hi;
    }

    std::uint64_t step_ = 1;
    // Of the live pairs: how many were reported in this step, how many are held, and
    // how many are both; when they cover every live pair, no pair ended.
    size_t seenCount_ = 0;
    size_t heldCount_ = 0;
    size_t heldSeen_ = 0;
    // This step's pairs: the first currentCount_ entries; the rest keep their contact
    // lists' room for later steps.
    std::vector<Touching> current_;
    size_t currentCount_ = 0;
    using LiveTable = std::unordered_map<std::uint64_t, Live, std::hash<std::uint64_t>,
                                         std::equal_to<std::uint64_t>,
                                         PooledAllocator<std::pair<const std::uint64_t, Live>>>;
    // Ends the pair, keeping its entry for a later pair; returns the next entry.
    LiveTable::iterator Recycle(LiveTable::iterator it);

    LiveTable live_;
    std::vector<LiveTable::node_type> spareNodes_;
    std::vector<std::pair<std::uint64_t, ContactEvent>> forgetting_;  // scratch of Forget
    std::vector<ContactEvent> forgotten_;
    std::vector<ContactEvent> events_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;  // this step's pairs by key
    std::vector<std::uint64_t> touchOrder_;  // the keys as the pairs were touched, last sorted
    std::vector<std::pair<std::uint64_t, ContactEvent>> ended_;
    std::vector<ContactList> spare_;  // contact lists handed back by old events
};

}  // namespace rf
