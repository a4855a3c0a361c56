#include "platform/core/Scheduler.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"

#include <algorithm>

namespace rf {

Scheduler::Entry::Entry(double dueAt, unsigned long long callOrder, const Component* by,
                        ObjectHandle life, double rate, OpKey&& callKey, InlineCall&& what)
    : ownerLife(life),
      call(std::move(what)),
      key(std::move(callKey)),
      due(dueAt),
      order(callOrder),
      owner(by),
      repeatRate(rate) {}

Scheduler::~Scheduler() {
    std::vector<WheelNode*> left;
    auto all = [](WheelNode&) { return true; };
    wheel_.TakeDue(~std::uint64_t{0}, all, left);
    for (WheelNode* node : left) {
        Entry& e = EntryOf(*node);
        Unlink(e);
        delete &e;
    }
}

std::uint64_t Scheduler::TickOf(double time) {
    // Exact: the rate is a power of two. A time past the wheel's reach never comes due.
    const double ticks = time * kTicksPerSecond;
    if (!(ticks > 0.0)) return 0;
    if (ticks >= static_cast<double>(TimingWheel::kLastTick)) return TimingWheel::kLastTick;
    return static_cast<std::uint64_t>(ticks);
}

void Scheduler::Schedule(Entry& e) {
    HandleTable::Slot& slot = HandleTable::SlotOf(e.ownerLife.index);
    Entry* first = static_cast<Entry*>(slot.calls);
    e.ownerPrev = nullptr;
    e.ownerNext = first;
    if (first) first->ownerPrev = &e;
    slot.calls = &e;
    e.inOwnerList = true;
    wheel_.Insert(e, TickOf(e.due));
}

void Scheduler::Unlink(Entry& e) {
    if (!e.inOwnerList) return;
    if (e.ownerPrev) {
        e.ownerPrev->ownerNext = e.ownerNext;
    } else {
        HandleTable::Slot& slot = HandleTable::SlotOf(e.ownerLife.index);
        if (slot.calls == &e) slot.calls = e.ownerNext;
    }
    if (e.ownerNext) e.ownerNext->ownerPrev = e.ownerPrev;
    e.ownerPrev = e.ownerNext = nullptr;
    e.inOwnerList = false;
}

void Scheduler::Release(Entry& e) {
    if (e.batched) {
        e.cancelled = true;
        return;
    }
    wheel_.Remove(e);
    delete &e;
}

void Scheduler::Drop(Entry& e) {
    Unlink(e);
    Release(e);
}

void Scheduler::Add(const Component& owner, OpKey&& key, InlineCall&& call, double now,
                    double delay, double repeatRate) {
    Schedule(*new Entry(now + std::max(0.0, delay), nextOrder_++, &owner, owner.Handle(),
                        repeatRate, std::move(key), std::move(call)));
}

void Scheduler::Cancel(const Component& owner) {
    if (!owner.IsAlive()) return;
    // The whole list goes: it is emptied at its head, and each call is only released
    // (no neighbour in the list is relinked).
    HandleTable::Slot& slot = HandleTable::SlotOf(owner.Handle().index);
    auto* e = static_cast<Entry*>(slot.calls);
    slot.calls = nullptr;
    while (e) {
        Entry* next = e->ownerNext;
        if (next) {  // its two lines come in while this one leaves the wheel
            __builtin_prefetch(next, 1);
            __builtin_prefetch(reinterpret_cast<const char*>(next) + 64, 1);
        }
        e->inOwnerList = false;
        e->ownerPrev = e->ownerNext = nullptr;
        Release(*e);
        e = next;
    }
}

void Scheduler::Cancel(const Component& owner, const OpKey& key) {
    if (!owner.IsAlive()) return;
    auto* e = static_cast<Entry*>(HandleTable::SlotOf(owner.Handle().index).calls);
    while (e) {
        Entry* next = e->ownerNext;
        if (e->key == key) Drop(*e);
        e = next;
    }
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return owner.IsAlive() && HandleTable::SlotOf(owner.Handle().index).calls != nullptr;
}

bool Scheduler::IsInvoking(const Component& owner, const OpKey& key) const {
    if (!owner.IsAlive()) return false;
    for (auto* e = static_cast<const Entry*>(HandleTable::SlotOf(owner.Handle().index).calls); e;
         e = e->ownerNext)
        if (e->key == key) return true;
    return false;
}

void Scheduler::RunDue(double now) {
    // Calls added while running (a call that schedules itself again) are due at the
    // earliest a frame later, since their delay counts from `now`; a zero delay added
    // here waits for the next frame's pass so that this loop always ends.
    // The batch is a member so that a call cancelling another due call reaches it.
    if (wheel_.size() == 0) return;
    const double until = now + kTimeSlack;
    std::vector<WheelNode*>& due = dueScratch_;
    auto dueNow = [until](WheelNode& n) { return EntryOf(n).due <= until; };
    wheel_.TakeDue(TickOf(until), dueNow, due);
    if (due.empty()) return;
    for (WheelNode* node : due) {
        Entry& e = EntryOf(*node);
        if (!e.Live()) {  // an owner that ended without the engine
            Unlink(e);
            delete &e;
            continue;
        }
        e.batched = true;
        batch_.push_back(&e);
    }
    due.clear();
    std::sort(batch_.begin(), batch_.end(), [](const Entry* a, const Entry* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (size_t i = 0; i < batch_.size(); ++i) {
        Entry& e = *batch_[i];
        if (!e.Live()) continue;
        if (e.repeatRate > 0.0) {
            // Scheduled before the call so that CancelInvoke inside it cancels the repeat.
            // The key moves on to the repeat (a long name is not copied each time): this
            // entry leaves its owner's list below and is never matched by key again.
            Schedule(*new Entry(e.due + e.repeatRate, nextOrder_++, e.owner, e.ownerLife,
                                e.repeatRate, std::move(e.key), InlineCall(e.call)));
        }
        e.cancelled = true;
        Unlink(e);
        // The call may add calls (and so grow the wheel), never the batch.
        InlineCall call = std::move(e.call);
        call();
    }
    for (Entry* e : batch_) {
        Unlink(*e);
        delete e;
    }
    batch_.clear();
}

}  // namespace rf
