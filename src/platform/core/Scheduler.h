#pragma once

#include "platform/core/ComponentPool.h"
#include "platform/core/InlineCall.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/TimingWheel.h"

#include <cstdint>
#include <vector>

namespace rf {

class Component;

// Delayed calls by operation, in game time: they stand still while the time scale
// is 0. A call is due in the first frame whose game time has reached its time; due
// calls run in due order (ties in the order they were asked for). Calls of a
// destroyed component are dropped; disabling it does not cancel them.
//
// Costs do not grow with the number of calls waiting: a call waits in a timing wheel
// by its due time (TimingWheel.h) and in a list of its owner's calls that starts in
// the owner's handle slot. Adding, running and cancelling one call are O(1);
// cancelling an owner's calls (what the engine does when a component ends), and
// asking about them, cost as many as the owner has. A frame's due calls are sorted
// among themselves only.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void Add(const Component& owner, OpKey&& key, InlineCall&& call, double now, double delay,
             double repeatRate = -1.0);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, const OpKey& key);
    bool IsInvoking(const Component& owner) const;
    bool IsInvoking(const Component& owner, const OpKey& key) const;

    void RunDue(double now);
    size_t Pending() const { return wheel_.size(); }

    // Due times become wheel ticks at this many a second of game time.
    static constexpr double kTicksPerSecond = 64.0;

private:
    // A record begins on a cache line, and what cancelling a call reads lies in its
    // first two: the wheel's links, the owner's list, and where the call and the key
    // begin (all their destructors read).
    // Records lie together in a pool of their own (see ComponentPool).
    struct alignas(64) Entry : WheelNode, PoolAllocated<Entry> {
        bool inOwnerList = false;
        bool batched = false;    // taken out of the wheel by the running RunDue
        bool cancelled = false;  // run, or cancelled while batched
        Entry* ownerPrev = nullptr;
        Entry* ownerNext = nullptr;
        ObjectHandle ownerLife;
        InlineCall call;
        OpKey key;
        double due;
        unsigned long long order;
        const Component* owner;
        double repeatRate;

        Entry(double due, unsigned long long order, const Component* owner, ObjectHandle life,
              double repeatRate, OpKey&& key, InlineCall&& call);

        bool Live() const { return !cancelled && HandleTable::Alive(ownerLife); }
    };
    static Entry& EntryOf(WheelNode& node) { return static_cast<Entry&>(node); }
    static std::uint64_t TickOf(double time);

    void Schedule(Entry& entry);
    // Takes the call off its owner's list. An owner that ended without the engine
    // (its slot may hold another object by now) is left alone.
    static void Unlink(Entry& entry);
    // Out of the wheel and freed; a batched call is only marked, as the running RunDue
    // still holds it.
    void Release(Entry& entry);
    // Off its owner's list, then released.
    void Drop(Entry& entry);

    TimingWheel wheel_;
    std::vector<WheelNode*> dueScratch_;
    std::vector<Entry*> batch_;  // the calls being run by RunDue
    unsigned long long nextOrder_ = 0;
};

}  // namespace rf
