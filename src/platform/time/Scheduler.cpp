#include "platform/time/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace rf {

void Scheduler::Add(const Component& owner, OpKey key, std::function<void()> call, double now,
                    double delay, double repeatRate) {
    auto entry = std::make_shared<Entry>(Entry{now + std::max(0.0, delay), nextOrder_++, &owner,
                                               owner.Life(), std::move(key), std::move(call),
                                               repeatRate});
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::Cancel(const Component& owner) {
    for (auto* list : {&heap_, &batch_})
        for (auto& e : *list)
            if (e->owner == &owner) e->cancelled = true;
    DropCancelled();
}

void Scheduler::Cancel(const Component& owner, const OpKey& key) {
    for (auto* list : {&heap_, &batch_})
        for (auto& e : *list)
            if (e->owner == &owner && e->key == key) e->cancelled = true;
    DropCancelled();
}

void Scheduler::DropCancelled() {
    const size_t before = heap_.size();
    std::erase_if(heap_, [](const auto& e) { return e->cancelled; });
    if (heap_.size() != before) std::make_heap(heap_.begin(), heap_.end(), Later{});
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == &owner && e->ownerLife->alive;
    });
}

bool Scheduler::IsInvoking(const Component& owner, const OpKey& key) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == &owner && e->ownerLife->alive && e->key == key;
    });
}

void Scheduler::RunDue(double now) {
    // Calls added while running (a call that schedules itself again) are due at the
    // earliest a frame later, since their delay counts from `now`; a zero delay added
    // here waits for the next frame's pass so that this loop always ends.
    // The batch is a member so that a call cancelling another due call reaches it.
    std::vector<std::shared_ptr<Entry>> due;
    while (!heap_.empty() && heap_.front()->due <= now + kTimeSlack) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        due.push_back(std::move(heap_.back()));
        heap_.pop_back();
    }
    if (due.empty()) return;
    batch_ = std::move(due);
    for (size_t i = 0; i < batch_.size(); ++i) {
        std::shared_ptr<Entry> e = batch_[i];
        if (e->cancelled || !e->ownerLife->alive) continue;
        if (e->repeatRate > 0.0) {
            // Scheduled before the call so that CancelInvoke inside it cancels the repeat.
            auto again = std::make_shared<Entry>(*e);
            again->due = e->due + e->repeatRate;
            again->order = nextOrder_++;
            heap_.push_back(again);
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }
        e->call();
    }
    batch_.clear();
}

size_t Scheduler::Pending() const {
    return std::count_if(heap_.begin(), heap_.end(),
                         [](const auto& e) { return !e->cancelled && e->ownerLife->alive; });
}

}  // namespace rf
