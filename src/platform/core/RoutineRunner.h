#pragma once

#include "platform/core/ComponentPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TimingWheel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rf {

class Component;
class GameObject;

// Owns every running routine of the engine and resumes them in their phase.
// Routines belong to a component; they all stop when its object is deactivated or
// destroyed. A routine stopped while it runs (it stops itself, or deactivates its
// own object) is only marked, and its frame is freed once it has returned control.
//
// Within one pass, the routines whose wait is over resume in the order they were
// started. Costs: a routine waiting game or real seconds sits in a timing wheel
// (TimingWheel.h) and costs nothing until it is due, whatever the number waiting;
// one waiting for a frame, a step or a predicate is looked at in each pass of its
// phase; stopping the routines of an object costs as many as it has (they are listed
// by the object's handle slot), and a stopped routine leaves its wheel at once.
// StopCoroutine by handle walks the running routines.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine up to its first wait, inside this call.
    Coroutine Start(Component& owner, Routine routine);
    void Stop(const Coroutine& which);
    void StopAllOf(const Component& owner);
    void StopAllOn(const GameObject& object);

    // Ask the memory, ahead of StopAllOn(object), for what it will read: the head
    // of the object's list, and (once that is in) its first routine. Nothing changes.
    void WarmListOf(const GameObject& object) const;
    void WarmRoutinesOf(const GameObject& object) const;

    // Resumes the routines of `phase` whose wait is over; times are the engine's game
    // time and the clock's reading.
    void Resume(RoutinePhase phase, int frame, double gameTime, double realTime);
    // Routines still running.
    size_t Count() const { return live_; }

private:
    // A waiting timer's links come first (see TimingWheel). A record begins on a cache
    // line, and what stopping a routine reads lies in its first two.
    // Records lie together in a pool of their own (see ComponentPool).
    struct alignas(64) Entry : WheelNode, PoolAllocated<Entry> {
        Entry* allPrev = nullptr;  // every record not yet freed (first_)
        Entry* allNext = nullptr;
        Entry* objectPrev = nullptr;  // the object's running routines (byObject_)
        Entry* objectNext = nullptr;
        bool inObjectList = false;
        bool running = false;
        bool stopped = false;
        bool queued = false;           // waiting or being resumed: the wait frees it once finished
        TimingWheel* timer = nullptr;  // the wheel it waits in, if it waits on a clock
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::uint32_t objectSlot = 0;  // the object's handle slot: its index in byObject_
        ObjectHandle ownerLife;
        std::shared_ptr<RoutineControl> control;
        std::uint64_t order = 0;  // start order: resumption order within a pass
    };
    static constexpr int kPhases = 3;
    static std::uint64_t TickOf(double seconds);

    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Enqueue(Entry& entry);
    void Free(Entry& entry);
    void ReleaseIfIdle(Entry& entry);
    void StopEntry(Entry& entry);
    void Unlist(Entry& entry);
    void TakeDue(TimingWheel& wheel, double now, std::vector<Entry*>& out);

    // Every record not yet freed, newest first: a list rather than an array, so that
    // freeing one touches its neighbours only.
    Entry* first_ = nullptr;
    // The first running routine of each object, by the object's handle slot: found
    // without hashing; the rest follow through objectNext.
    std::vector<Entry*> byObject_;
    std::vector<Entry*> stopScratch_;
    std::vector<Entry*> waiting_[kPhases];  // frame, step and predicate waits per phase
    TimingWheel gameTimers_, realTimers_;
    std::vector<WheelNode*> dueScratch_;
    std::vector<Entry*> batch_;
    size_t live_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace rf
