#include "platform/core/Scheduler.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"

#include <algorithm>

namespace rf {

void* Scheduler::Entry::operator new(std::size_t) { return ComponentPool::Of<Entry>().Take(); }

void Scheduler::Entry::operator delete(void* record) { ComponentPool::Of<Entry>().Give(record); }

void Scheduler::Push(std::unique_ptr<Entry> entry) {
    ++HandleTable::SlotOf(entry->ownerLife.index).pendingCalls;
    const double due = entry->due;
    const unsigned long long order = entry->order;
    heap_.push_back({due, order, std::move(entry)});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
    SweepIfStale();
}

void Scheduler::Settle(Entry& e) {
    // A call of an earlier epoch was already uncounted when its owner's calls were
    // cancelled all at once.
    // A dead owner's slot may hold another object now: its counts are not touched.
    if (!e.cancelled && e.Live()) --HandleTable::SlotOf(e.ownerLife.index).pendingCalls;
    e.cancelled = true;
}

void Scheduler::Add(const Component& owner, OpKey key, InlineCall call, double now, double delay,
                    double repeatRate) {
    const ObjectHandle life = owner.Handle();
    Push(Make(Entry{now + std::max(0.0, delay), nextOrder_++, &owner, life,
                    HandleTable::SlotOf(life.index).callEpoch, std::move(key), std::move(call),
                    repeatRate}));
}

void Scheduler::Cancel(const Component& owner) {
    HandleTable::Slot& life = HandleTable::SlotOf(owner.Handle().index);
    ++life.callEpoch;
    life.pendingCalls = 0;
}

void Scheduler::Cancel(const Component& owner, const OpKey& key) {
    for (auto& e : heap_)
        if (e->owner == &owner && e->Live() && e->key == key) Settle(*e.entry);
    for (auto& e : batch_)
        if (e && e->owner == &owner && e->Live() && e->key == key) Settle(*e);
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return owner.IsAlive() && HandleTable::SlotOf(owner.Handle().index).pendingCalls > 0;
}

bool Scheduler::IsInvoking(const Component& owner, const OpKey& key) const {
    if (!IsInvoking(owner)) return false;
    return std::any_of(heap_.begin(), heap_.end(), [&](const auto& e) {
        return e->owner == &owner && e->Live() && e->key == key;
    });
}

void Scheduler::SweepIfStale() {
    // Calls of destroyed owners wait in the queue until they come due. Once the queue
    // has doubled since the last sweep, drop the dead ones: each sweep is paid for by
    // the additions that came before it.
    if (heap_.size() < 64 || heap_.size() < 2 * sweptSize_) return;
    for (auto& e : heap_)
        if (!e->Live()) Recycle(std::move(e.entry));
    std::erase_if(heap_, [](const Queued& e) { return !e.entry; });
    std::make_heap(heap_.begin(), heap_.end(), Later{});
    sweptSize_ = heap_.size();
}

void Scheduler::RunDue(double now) {
    // Calls added while running (a call that schedules itself again) are due at the
    // earliest a frame later, since their delay counts from `now`; a zero delay added
    // here waits for the next frame's pass so that this loop always ends.
    // The batch is a member so that a call cancelling another due call reaches it.
    if (heap_.empty() || heap_.front().due > now + kTimeSlack) return;
    std::vector<std::unique_ptr<Entry>> due;
    due.swap(dueScratch_);
    while (!heap_.empty() && heap_.front().due <= now + kTimeSlack) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        if (heap_.back()->Live())
            due.push_back(std::move(heap_.back().entry));
        else
            Recycle(std::move(heap_.back().entry));
        heap_.pop_back();
    }
    if (due.empty()) {
        dueScratch_.swap(due);
        return;
    }
    batch_.swap(due);
    dueScratch_.swap(due);  // two buffers take turns: nothing is allocated in a steady game
    for (size_t i = 0; i < batch_.size(); ++i) {
        Entry& e = *batch_[i];
        if (!e.Live()) continue;
        if (e.repeatRate > 0.0) {
            // Scheduled before the call so that CancelInvoke inside it cancels the repeat.
            Push(Make(Entry{e.due + e.repeatRate, nextOrder_++, e.owner, e.ownerLife, e.epoch,
                            e.key, e.call, e.repeatRate}));
        }
        Settle(e);
        // The call may add calls (and so move the heap), never the batch.
        InlineCall call = std::move(e.call);
        call();
    }
    for (auto& e : batch_) Recycle(std::move(e));
    batch_.clear();
}

std::unique_ptr<Scheduler::Entry> Scheduler::Make(Entry&& entry) {
    if (spare_.empty()) return std::make_unique<Entry>(std::move(entry));
    std::unique_ptr<Entry> record = std::move(spare_.back());
    spare_.pop_back();
    *record = std::move(entry);
    return record;
}

void Scheduler::Recycle(std::unique_ptr<Entry> entry) {
    if (!entry) return;
    entry->call = nullptr;  // what the call captured goes now
    spare_.push_back(std::move(entry));
}

size_t Scheduler::Pending() const {
    return static_cast<size_t>(
        std::count_if(heap_.begin(), heap_.end(), [](const auto& e) { return e->Live(); }));
}

}  // namespace rf
