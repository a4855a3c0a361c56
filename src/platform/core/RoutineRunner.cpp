#include "platform/core/RoutineRunner.h"

#include "platform/core/Component.h"

#include <algorithm>
#include <functional>

namespace rf {
namespace {
using Until = Routine::promise_type::Until;
}

RoutineRunner::~RoutineRunner() {
    for (auto& entry : all_)
        if (entry->handle) entry->handle.destroy();
}

Coroutine RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto record = std::make_unique<Entry>();
    Entry& entry = *record;
    entry.handle = handle;
    entry.owner = &owner;
    entry.object = &owner.gameObject();
    entry.ownerLife = owner.Life();
    entry.control = std::make_shared<RoutineControl>();
    entry.order = nextOrder_++;
    entry.slot = all_.size();
    Coroutine result(entry.control);
    all_.push_back(std::move(record));
    byObject_[entry.object].push_back(&entry);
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
    auto found = byObject_.find(entry.object);
    if (found != byObject_.end()) {
        std::erase(found->second, &entry);
        if (found->second.empty()) byObject_.erase(found);
    }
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
    auto found = byObject_.find(&owner.gameObject());
    if (found == byObject_.end()) return;
    std::vector<Entry*> entries = found->second;
    for (Entry* entry : entries)
        if (entry->owner == &owner) StopEntry(*entry);
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    auto found = byObject_.find(&object);
    if (found == byObject_.end()) return;
    std::vector<Entry*> entries = std::move(found->second);
    byObject_.erase(found);
    for (Entry* entry : entries) StopEntry(*entry);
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
        if (!entry->ownerLife->alive) {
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
