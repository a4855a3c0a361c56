/*
 * Drives each routine through a cycle: Start links a record and steps it, Step resumes the
 * coroutine up to its next wait, Enqueue files it in a timing wheel or in its phase's array, and
 * Resume collects the candidates and steps those that are ready. Ending and stopping meet in
 * Finish, which destroys the coroutine frame and marks the shared control record done. The record
 * itself lives on until neither a queue nor a running call refers to it, which ReleaseIfIdle
 * decides.
 */
#include "platform/core/RoutineRunner.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace rf {
namespace {
using Until = Routine::promise_type::Until;

// Takes the shared control records of routines from a pool of their own, so that
// starting a routine does not call malloc for it.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    // allocate_shared converts the allocator to one for its own combined block, so the pool used
    // is that of the block's type, not of RoutineControl.
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) {
        return n == 1 ? static_cast<T*>(ComponentPool::Of<T>().Take())
                      : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1)
            ComponentPool::Of<T>().Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (Entry* entry = first_; entry;) {
        Entry* next = entry->allNext;
        if (entry->handle) entry->handle.destroy();
        delete entry;
        entry = next;
    }
}

// Rounds down to a tick of 1/64 second: 0.51 s is 32.64 ticks and gives 32. TakeDue makes up for
// the lost fraction by comparing the exact seconds.
std::uint64_t RoutineRunner::TickOf(double seconds) {
    // The delayed calls' rate: exact, as it is a power of two.
    const double ticks = seconds * 64.0;
    // Written as a negation so that NaN also lands on tick 0, along with zero and negative times.
    if (!(ticks > 0.0)) return 0;
    if (ticks >= static_cast<double>(TimingWheel::kLastTick)) return TimingWheel::kLastTick;
    return static_cast<std::uint64_t>(ticks);
}

Coroutine RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    Entry& entry = *new Entry();
    entry.handle = handle;
    entry.owner = &owner;
    // Kept in the record so that Unlist can find the list head without going through the owner.
    entry.objectSlot = owner.gameObject().Handle().index;
    entry.ownerLife = owner.Handle();
    entry.control = std::allocate_shared<RoutineControl>(PoolAllocator<RoutineControl>());
    entry.order = nextOrder_++;
    // Taken before Step, which frees the record if the routine ends without waiting; the caller
    // then holds a handle that reads as not running.
    Coroutine result(entry.control);
    entry.allNext = first_;
    if (first_) first_->allPrev = &entry;
    first_ = &entry;
    // Slot 9 in a table of 4 grows it to 10, the new heads being null.
    if (byObject_.size() <= entry.objectSlot) byObject_.resize(entry.objectSlot + 1, nullptr);
    Entry*& first = byObject_[entry.objectSlot];
    entry.objectNext = first;
    if (first) first->objectPrev = &entry;
    first = &entry;
    entry.inObjectList = true;
    ++live_;
    // Comes after all the linking, because the routine's body may already stop itself or its
    // object's routines and must be found in the lists.
    Step(entry);
    return result;
}

void RoutineRunner::Step(Entry& entry) {
    // While this is set StopEntry only marks the record, as a coroutine cannot be destroyed while
    // it is executing.
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done() || entry.stopped) Finish(entry);
    // Finish clears the handle, so one that is still set means the routine suspended at a new
    // wait.
    if (entry.handle)
        Enqueue(entry);
    else
        ReleaseIfIdle(entry);
}

// Also takes back a routine whose wait is not over yet; the promise is unchanged then, so it
// returns to the same kind of queue.
void RoutineRunner::Enqueue(Entry& entry) {
    auto& promise = entry.handle.promise();
    entry.queued = true;
    entry.timer = nullptr;
    if (promise.phase == RoutinePhase::Update && promise.until == Until::GameTime)
        entry.timer = &gameTimers_;
    else if (promise.phase == RoutinePhase::Update && promise.until == Until::RealTime)
        entry.timer = &realTimers_;
    if (entry.timer)
        entry.timer->Insert(entry, TickOf(promise.untilTime));
    else
        waiting_[static_cast<int>(promise.phase)].push_back(&entry);
}

void RoutineRunner::Unlist(Entry& entry) {
    if (!entry.inObjectList) return;
    // Without a predecessor the record is the head of its object's list, so the table entry has to
    // move on instead.
    if (entry.objectPrev)
        entry.objectPrev->objectNext = entry.objectNext;
    else if (entry.objectSlot < byObject_.size() && byObject_[entry.objectSlot] == &entry)
        byObject_[entry.objectSlot] = entry.objectNext;
    if (entry.objectNext) entry.objectNext->objectPrev = entry.objectPrev;
    entry.objectPrev = entry.objectNext = nullptr;
    entry.inObjectList = false;
}

// Ends the routine but not its record, which a queue may still point to. The test on the handle
// keeps live_ from being lowered twice.
void RoutineRunner::Finish(Entry& entry) {
    if (!entry.handle) return;
    entry.handle.destroy();
    entry.handle = nullptr;
    entry.control->done = true;
    --live_;
    Unlist(entry);
}

void RoutineRunner::ReleaseIfIdle(Entry& entry) {
    if (!entry.queued && !entry.running && !entry.handle) Free(entry);
}

void RoutineRunner::Free(Entry& entry) {
    if (entry.allPrev)
        entry.allPrev->allNext = entry.allNext;
    else
        first_ = entry.allNext;
    if (entry.allNext) entry.allNext->allPrev = entry.allPrev;
    delete &entry;
}

void RoutineRunner::StopEntry(Entry& entry) {
    if (!entry.handle) return;
    if (entry.running) {
        entry.stopped = true;  // freed once it hands back control
        return;
    }
    Finish(entry);
    // A timer still in its wheel leaves it now; one taken out for this pass, or a
    // frame wait, is freed by its queue.
    if (entry.timer && entry.linked()) {
        entry.timer->Remove(entry);
        entry.queued = false;
    }
    // A stopped frame wait is still queued here, so its record stays, without a coroutine, until
    // Resume meets it in the batch and frees it.
    ReleaseIfIdle(entry);
}

void RoutineRunner::Stop(const Coroutine& which) {
    if (!which) return;
    for (Entry* entry = first_; entry; entry = entry->allNext)
        if (entry->control == which.Control()) {
            StopEntry(*entry);
            return;
        }
}

void RoutineRunner::StopAllOf(const Component& owner) {
    const std::uint32_t slot = owner.gameObject().Handle().index;
    if (slot >= byObject_.size() || !byObject_[slot]) return;
    // A copy, as stopping takes entries off the list; its buffer is kept for the next.
    std::vector<Entry*> entries;
    entries.swap(stopScratch_);
    for (Entry* e = byObject_[slot]; e; e = e->objectNext)
        if (e->ownerLife == owner.Handle()) entries.push_back(e);
    for (Entry* entry : entries) StopEntry(*entry);
    entries.clear();
    stopScratch_.swap(entries);
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    const std::uint32_t slot = object.Handle().index;
    if (slot >= byObject_.size() || !byObject_[slot]) return;
    std::vector<Entry*> entries;
    entries.swap(stopScratch_);
    for (Entry* e = byObject_[slot]; e; e = e->objectNext) entries.push_back(e);
    // StopEntry may delete the record, and Unlist clears its objectNext, so the list itself could
    // not be walked here.
    for (Entry* entry : entries) StopEntry(*entry);
    entries.clear();
    stopScratch_.swap(entries);
}

void RoutineRunner::WarmListOf(const GameObject& object) const {
    const std::uint32_t slot = object.Handle().index;
    if (slot < byObject_.size()) __builtin_prefetch(&byObject_[slot], 1);
}

void RoutineRunner::WarmRoutinesOf(const GameObject& object) const {
    const std::uint32_t slot = object.Handle().index;
    if (slot >= byObject_.size() || !byObject_[slot]) return;
    const auto* p = reinterpret_cast<const char*>(byObject_[slot]);
    // The second argument asks for the line with intent to write, as stopping changes the record.
    __builtin_prefetch(p, 1);
    __builtin_prefetch(p + 64, 1);
}

void RoutineRunner::TakeDue(TimingWheel& wheel, double now, std::vector<Entry*>& out) {
    if (wheel.size() == 0) return;
    std::vector<WheelNode*>& due = dueScratch_;
    // The tick alone is too coarse: an end of 0.51 s and a time of 0.505 s both fall in tick 32,
    // yet the wait is not over.
    auto dueNow = [now](WheelNode& n) {
        return static_cast<Entry&>(n).handle.promise().untilTime <= now;
    };
    wheel.TakeDue(TickOf(now), dueNow, due);
    for (WheelNode* node : due) out.push_back(static_cast<Entry*>(node));
    due.clear();
}

void RoutineRunner::Resume(RoutinePhase phase, int frame, double gameTime, double realTime) {
    // The candidates of this pass: every frame, step or predicate wait of the phase,
    // and the timers that are due. Routines started or re-queued during the pass wait
    // for the next one.
    std::vector<Entry*> batch;
    batch.swap(batch_);
    batch.clear();
    // The phase's array gets the empty buffer in exchange, so waits filed during the pass do not
    // join the batch being walked.
    batch.swap(waiting_[static_cast<int>(phase)]);
    if (phase == RoutinePhase::Update) {
        TakeDue(gameTimers_, gameTime, batch);
        TakeDue(realTimers_, realTime, batch);
    }
    if (batch.empty()) {
        batch_.swap(batch);
        return;
    }
    // Timers and frame waits arrive in separate runs; sorting merges them, so start orders 7, 3, 5
    // resume as 3, 5, 7.
    std::sort(batch.begin(), batch.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });

    for (Entry* entry : batch) {
        // Until its turn comes a record stays marked as queued, so if an earlier routine stops it,
        // the record is not freed while the batch still points to it.
        entry->queued = false;
        if (!entry->handle || entry->stopped) {
            ReleaseIfIdle(*entry);
            continue;
        }
        // The owner is gone, so the routine is ended without being resumed and its body cannot
        // touch the dead component.
        if (!HandleTable::Alive(entry->ownerLife)) {
            Finish(*entry);
            ReleaseIfIdle(*entry);
            continue;
        }
        auto& promise = entry->handle.promise();
        // A wait that began in this frame never ends in this frame's Update pass.
        bool ready = !(phase == RoutinePhase::Update && promise.waitFrame >= frame);
        // The predicate is not called in the frame the wait began, nor for a routine that was
        // stopped or has lost its owner.
        if (ready && promise.until == Until::Predicate) ready = promise.ready();
        if (ready)
            Step(*entry);
        else
            Enqueue(*entry);
    }
    batch.clear();
    // Hands the buffer back with its capacity, so later passes seldom need to allocate.
    batch_.swap(batch);
}

}  // namespace rf
