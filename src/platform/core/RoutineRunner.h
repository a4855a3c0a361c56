#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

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
// started. Costs: a routine waiting game or real seconds sits in a timer heap and
// costs nothing until it is due; one waiting for a frame, a step or a predicate is
// looked at in each pass of its phase; stopping the routines of an object costs as
// many as it has. StopCoroutine by handle walks the running routines.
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

    // Resumes the routines of `phase` whose wait is over; times are the engine's game
    // time and the clock's reading.
    void Resume(RoutinePhase phase, int frame, double gameTime, double realTime);
    // Routines still running.
    size_t Count() const { return live_; }

private:
    struct Entry {
        // Records lie together in a pool of their own (see ComponentPool).
        static void* operator new(std::size_t bytes);
        static void operator delete(void* record);

        Routine::Handle handle;
        const Component* owner;
        const GameObject* object;
        std::uint32_t objectSlot;  // the object's handle slot: its index in byObject_
        ObjectHandle ownerLife;
        std::shared_ptr<RoutineControl> control;
        std::uint64_t order;  // start order: resumption order within a pass
        size_t slot;          // index in all_
        bool running = false;
        bool stopped = false;
        bool queued = false;  // in a wait queue, which frees it once it is finished
    };
    struct Timer {
        double until;
        Entry* entry;
        friend bool operator>(const Timer& a, const Timer& b) {
            return a.until != b.until ? a.until > b.until : a.entry->order > b.entry->order;
        }
    };
    static constexpr int kPhases = 3;

    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Enqueue(Entry& entry);
    void Free(Entry& entry);
    void ReleaseIfIdle(Entry& entry);
    void StopEntry(Entry& entry);
    void PopDue(std::vector<Timer>& heap, double now, std::vector<Entry*>& out);
    void SweepTimers();

    std::vector<std::unique_ptr<Entry>> all_;  // every record not yet freed
    // The running routines of each object, by the object's handle slot: found without
    // hashing, and each list keeps its buffer when it empties.
    std::vector<std::vector<Entry*>> byObject_;
    std::vector<std::unique_ptr<Entry>> spare_;  // freed records, taken again by Start
    std::vector<Entry*> stopScratch_;
    std::vector<Entry*> waiting_[kPhases];        // frame, step and predicate waits per phase
    std::vector<Timer> gameTimers_, realTimers_;  // min-heaps
    std::vector<Entry*> batch_;
    size_t live_ = 0;
    size_t stoppedTimers_ = 0;  // finished routines still sitting in a timer heap
    std::uint64_t nextOrder_ = 0;
};

}  // namespace rf
