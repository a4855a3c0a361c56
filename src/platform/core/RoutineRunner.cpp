#include "platform/core/RoutineRunner.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"

#include <algorithm>
#include <functional>

namespace rf {
namespace {
using Until = Routine::promise_type::Until;

// Takes the shared control records of routines from a pool of their own, so that
// starting a routine does not call malloc for it.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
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

void* RoutineRunner::Entry::operator new(std::size_t) { return ComponentPool::Of<Entry>().Take(); }

void RoutineRunner::Entry::operator delete(void* record) {
    ComponentPool::Of<Entry>().Give(record);
}

RoutineRunner::~RoutineRunner() {
    for (auto& entry : all_)
        if (entry->handle) entry->handle.destroy();
}

Coroutine RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    std::unique_ptr<Entry> record;
    if (!spare_.empty()) {
        record = std::move(spare_.back());
        spare_.pop_back();
        *record = Entry{};
    } else {
        record = std::make_unique<Entry>();
    }
    Entry& entry = *record;
    entry.handle = handle;
    entry.owner = &owner;
    entry.object = &owner.gameObject();
    entry.objectSlot = owner.gameObject().Handle().index;
    entry.ownerLife = owner.Handle();
    entry.control = std::allocate_shared<RoutineControl>(PoolAllocator<RoutineControl>());
    entry.order = nextOrder_++;
    entry.slot = all_.size();
    Coroutine result(entry.control);
    all_.push_back(std::move(record));
    if (byObject_.size() <= entry.objectSlot) byObject_.resize(entry.objectSlot + 1);
    byObject_[entry.objectSlot].push_back(&entry);
    ++live_;
    Step(entry);
    return result;
}

void RoutineRunner::Step(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done() || entry.stopped) Finish(entry);
    if (entry.handle)
        Enqueue(entry);
    else
        ReleaseIfIdle(entry);
}

void RoutineRunner::Enqueue(Entry& entry) {
    auto& promise = entry.handle.promise();
    entry.queued = true;
    if (promise.phase == RoutinePhase::Update && promise.until == Until::GameTime) {
        gameTimers_.push_back({promise.untilTime, &entry});
        std::push_heap(gameTimers_.begin(), gameTimers_.end(), std::greater<>{});
    } else if (promise.phase == RoutinePhase::Update && promise.until == Until::RealTime) {
        realTimers_.push_back({promise.untilTime, &entry});
        std::push_heap(realTimers_.begin(), realTimers_.end(), std::greater<>{});
    } else {
        waiting_[static_cast<int>(promise.phase)].push_back(&entry);
    }
}

void RoutineRunner::Finish(Entry& entry) {
    if (!entry.handle) return;
    entry.handle.destroy();
    entry.handle = nullptr;
    entry.control->done = true;
    --live_;
    if (entry.objectSlot < byObject_.size()) std::erase(byObject_[entry.objectSlot], &entry);
}

void RoutineRunner::ReleaseIfIdle(Entry& entry) {
    if (!entry.queued && !entry.running && !entry.handle) Free(entry);
}

void RoutineRunner::Free(Entry& entry) {
    const size_t slot = entry.slot;
    if (slot + 1 != all_.size()) {
        std::swap(all_[slot], all_.back());
        all_[slot]->slot = slot;
    }
    all_.back()->control.reset();
    spare_.push_back(std::move(all_.back()));
    all_.pop_back();
}

void RoutineRunner::StopEntry(Entry& entry) {
    if (!entry.handle) return;
    if (entry.running) {
        entry.stopped = true;  // freed once it hands back control
        return;
    }
    const auto until = entry.handle.promise().until;
    const bool timed = entry.handle.promise().phase == RoutinePhase::Update &&
                       (until == Until::GameTime || until == Until::RealTime);
    Finish(entry);
    if (entry.queued && timed) ++stoppedTimers_;
    SweepTimers();
}

void RoutineRunner::Stop(const Coroutine& which) {
    if (!which) return;
    for (auto& entry : all_)
        if (entry->control == which.Control()) {
            StopEntry(*entry);
            return;
        }
}

void RoutineRunner::StopAllOf(const Component& owner) {
    const std::uint32_t slot = owner.gameObject().Handle().index;
    if (slot >= byObject_.size() || byObject_[slot].empty()) return;
    // A copy, as stopping takes entries off the list; its buffer is kept for the next.
    std::vector<Entry*> entries;
    entries.swap(stopScratch_);
    entries.assign(byObject_[slot].begin(), byObject_[slot].end());
    for (Entry* entry : entries)
        if (entry->owner == &owner) StopEntry(*entry);
    entries.clear();
    stopScratch_.swap(entries);
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    const std::uint32_t slot = object.Handle().index;
    if (slot >= byObject_.size() || byObject_[slot].empty()) return;
    std::vector<Entry*> entries;
    entries.swap(byObject_[slot]);
    for (Entry* entry : entries) StopEntry(*entry);
    // The object's list keeps its buffer for the next object of the slot.
    entries.clear();
    if (byObject_[slot].empty()) byObject_[slot].swap(entries);
}

void RoutineRunner::SweepTimers() {
    // Stopped routines wait in the timer heaps until they would be due; once they are
    // half of them, drop them in one go.
    const size_t timers = gameTimers_.size() + realTimers_.size();
    if (stoppedTimers_ < 64 || 2 * stoppedTimers_ < timers) return;
    for (auto* heap : {&gameTimers_, &realTimers_}) {
        std::vector<Entry*> dead;
        std::erase_if(*heap, [&](const Timer& t) {
            if (t.entry->handle) return false;
            dead.push_back(t.entry);
            return true;
        });
        std::make_heap(heap->begin(), heap->end(), std::greater<>{});
        for (Entry* e : dead) {
            e->queued = false;
            Free(*e);
        }
    }
    stoppedTimers_ = 0;
}

void RoutineRunner::PopDue(std::vector<Timer>& heap, double now, std::vector<Entry*>& out) {
    while (!heap.empty() && heap.front().until <= now) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        out.push_back(heap.back().entry);
        heap.pop_back();
    }
}

void RoutineRunner::Resume(RoutinePhase phase, int frame, double gameTime, double realTime) {
    // The candidates of this pass: every frame, step or predicate wait of the phase,
    // and the timers that are due. Routines started or re-queued during the pass wait
    // for the next one.
    std::vector<Entry*> batch;
    batch.swap(batch_);
    batch.clear();
    batch.swap(waiting_[static_cast<int>(phase)]);
    if (phase == RoutinePhase::Update) {
        const size_t before = batch.size();
        PopDue(gameTimers_, gameTime, batch);
        PopDue(realTimers_, realTime, batch);
        for (size_t i = before; i < batch.size(); ++i)
            if (!batch[i]->handle && stoppedTimers_ > 0) --stoppedTimers_;
    }
    if (batch.empty()) {
        batch_.swap(batch);
        return;
    }
    std::sort(batch.begin(), batch.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });

    for (Entry* entry : batch) {
        entry->queued = false;
        if (!entry->handle || entry->stopped) {
            ReleaseIfIdle(*entry);
            continue;
        }
        if (!HandleTable::Alive(entry->ownerLife)) {
            Finish(*entry);
            ReleaseIfIdle(*entry);
            continue;
        }
        auto& promise = entry->handle.promise();
        // A wait that began in this frame never ends in this frame's Update pass.
        bool ready = !(phase == RoutinePhase::Update && promise.waitFrame >= frame);
        if (ready && promise.until == Until::Predicate) ready = promise.ready();
        if (ready)
            Step(*entry);
        else
            Enqueue(*entry);
    }
    batch.clear();
    batch_.swap(batch);
}

}  // namespace rf
