#pragma once

#include "platform/core/InlineCall.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace rf {

class Component;

// Delayed calls by operation, in game time: they stand still while the time scale
// is 0. A call is due in the first frame whose game time has reached its time; due
// calls run in due order (ties in the order they were asked for). Calls of a
// destroyed component are dropped; disabling it does not cancel them.
//
// Costs: adding is O(log n); cancelling all of an owner's calls and asking whether
// it has any are O(1); a destroyed owner costs nothing at its destruction, its calls
// are skipped when they come due (and swept out once they make up half the queue).
// Cancelling or asking by operation walks the queue.
class Scheduler {
public:
    void Add(const Component& owner, OpKey key, InlineCall call, double now, double delay,
             double repeatRate = -1.0);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, const OpKey& key);
    bool IsInvoking(const Component& owner) const;
    bool IsInvoking(const Component& owner, const OpKey& key) const;

    void RunDue(double now);
    size_t Pending() const;

private:
    struct Entry {
        double due;
        unsigned long long order;
        const Component* owner;
        ObjectHandle ownerLife;
        unsigned epoch;
        OpKey key;
        InlineCall call;
        double repeatRate;
        bool cancelled = false;

        // Records lie together in a pool of their own (see ComponentPool).
        static void* operator new(std::size_t bytes);
        static void operator delete(void* record);

        bool Live() const {
            return !cancelled && HandleTable::Alive(ownerLife) &&
                   epoch == HandleTable::SlotOf(ownerLife.index).callEpoch;
        }
    };
    // The queue keeps each call's order key beside it, so that sifting compares
    // without reading the records.
    struct Queued {
        double due;
        unsigned long long order;
        std::unique_ptr<Entry> entry;
        Entry* operator->() const { return entry.get(); }
    };
    struct Later {
        bool operator()(const Queued& a, const Queued& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void Push(std::unique_ptr<Entry> entry);
    // Records are kept for reuse, so that a steady game's calls allocate no records.
    std::unique_ptr<Entry> Make(Entry&& entry);
    void Recycle(std::unique_ptr<Entry> entry);
    // Marks an entry as no longer pending (run, cancelled by operation, or dropped).
    static void Settle(Entry& e);
    void SweepIfStale();

    std::vector<Queued> heap_;                   // min-heap on (due, order)
    std::vector<std::unique_ptr<Entry>> batch_;  // the calls being run by RunDue
    std::vector<std::unique_ptr<Entry>> dueScratch_;
    std::vector<std::unique_ptr<Entry>> spare_;
    unsigned long long nextOrder_ = 0;
    size_t sweptSize_ = 0;  // the queue's length after the last sweep
};

}  // namespace rf
