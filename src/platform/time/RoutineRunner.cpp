/*
 * Keeps the coroutine frames of started routines and drives them. Start and Resume both go through
 * Step, which runs a routine to its next wait and hands it to Finish when it is done or was
 * stopped meanwhile. Finish frees the frame but leaves the entry in the list with a null handle;
 * Compact erases such entries once no Start or Resume is on the stack.
 */
#include "platform/time/RoutineRunner.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rf {

RoutineRunner::~RoutineRunner() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

Coroutine RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->handle = handle;
    entry->owner = &owner;
    entry->object = &owner.gameObject();
    entry->ownerLife = owner.Life();
    entry->control = std::make_shared<RoutineControl>();
    Coroutine result(entry->control);
    // The routine may start others and make entries_ grow, which moves the unique_ptrs but not the
    // Entry they point to.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    // Keeps a Stop called from inside the routine from compacting the list and deleting the entry
    // that Step still uses.
    ++depth_;
    Step(*raw);
    --depth_;
    if (depth_ == 0) Compact();
    return result;
}

void RoutineRunner::Step(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done() || entry.stopped) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
    // The Coroutine handle shares this control block, so it can still see the end after the entry
    // is erased.
    entry.control->done = true;
}

void RoutineRunner::Stop(const Coroutine& which) {
    if (!which) return;
    StopWhere([&](const Entry& e) { return e.control == which.Control(); });
}

void RoutineRunner::StopAllOf(const Component& owner) {
    StopWhere([&](const Entry& e) { return e.owner == &owner; });
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    StopWhere([&](const Entry& e) { return e.object == &object; });
}

void RoutineRunner::StopWhere(const std::function<bool(const Entry&)>& match) {
    for (auto& entry : entries_) {
        if (!entry->handle || !match(*entry)) continue;
        if (entry->running)
            entry->stopped = true;  // freed once it hands back control
        else
            Finish(*entry);
    }
    // Inside a Resume pass this is skipped, as erasing would shift the indexes and make its saved
    // count too large.
    if (depth_ == 0) Compact();
}

void RoutineRunner::Resume(RoutinePhase phase, int frame, double gameTime, double realTime) {
    using Until = Routine::promise_type::Until;
    ++depth_;
    // Routines started during this pass wait for the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.handle || entry.running || entry.stopped) continue;
        // Checked before the promise is looked at, so a routine whose owner is gone ends in
        // whichever phase comes next, without running again.
        if (!entry.ownerLife->alive) {
            Finish(entry);
            continue;
        }
        auto& promise = entry.handle.promise();
        if (promise.phase != phase) continue;
        // A routine that began its wait in this frame is not resumed twice in it.
        if (phase == RoutinePhase::Update && promise.waitFrame >= frame) continue;
        switch (promise.until) {
            case Until::Phase: break;
            case Until::GameTime:
                if (gameTime < promise.untilTime) continue;
                break;
            case Until::RealTime:
                if (realTime < promise.untilTime) continue;
                break;
            case Until::Predicate:
                if (!promise.ready()) continue;
                break;
        }
        Step(entry);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->handle; });
}

}  // namespace rf
