#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rf {

// A place in a TimingWheel, kept inside the record that waits (a delayed call, a
// routine's timer), so that the wheel allocates nothing and a record leaves it in
// constant time.
struct WheelNode {
    WheelNode* prev = nullptr;
    WheelNode* next = nullptr;
    std::uint64_t tick = 0;
    std::uint32_t bucket = kNoBucket;  // where it is linked; kNoBucket while out
    static constexpr std::uint32_t kNoBucket = 0xffffffffu;
    bool linked() const { return bucket != kNoBucket; }
};

// Waiting records sorted by due tick into buckets instead of a heap, so that adding
// one, taking one out and passing time cost the same however many wait.
//
// Ticks are whole numbers that only grow (a time in seconds times a rate). Level 0
// has a bucket per tick of the current run of 64; each level above holds 64 runs of
// the level below, up to 2^66 ticks. A record waits at the lowest level whose run
// holds both its tick and the present one; as the present reaches a higher bucket's
// run, that bucket's records go down a level (each record moves at most once per
// level). Empty buckets are skipped through one bit mask per level, so a long quiet
// stretch costs a few steps.
class TimingWheel {
public:
    TimingWheel() = default;
    TimingWheel(const TimingWheel&) = delete;
    TimingWheel& operator=(const TimingWheel&) = delete;

    // A tick before the present waits in the present's bucket.
    void Insert(WheelNode& node, std::uint64_t tick);
    void Remove(WheelNode& node);

    // Moves the present to `now` (never back) and hands out every record whose tick is
    // before it, and those of `now`'s own tick for which `dueNow(node)` holds; the
    // others of that tick stay. Records come out in no particular order.
    template <typename F>
    void TakeDue(std::uint64_t now, F&& dueNow, std::vector<WheelNode*>& out);

    std::size_t size() const { return size_; }
    std::uint64_t present() const { return present_; }

    // Ticks above this wait in the top level and never come due (calls asked for
    // ages ahead).
    static constexpr std::uint64_t kLastTick = std::uint64_t{1} << 62;

private:
    static constexpr int kBits = 6;
    static constexpr std::uint32_t kSlots = 1u << kBits;
    static constexpr int kLevels = 11;  // 66 bits of ticks

    static std::uint32_t Digit(std::uint64_t tick, int level) {
        return static_cast<std::uint32_t>(tick >> (kBits * level)) & (kSlots - 1);
    }
    void Link(WheelNode& node, std::uint32_t bucket);
    // The next tick after the present at which a bucket is taken or moved down, or
    // kLastTick + 1 when nothing waits below the top.
    std::uint64_t NextEvent() const;
    // The buckets whose run begins at the present go down a level.
    void Cascade();

    WheelNode* heads_[kLevels * kSlots] = {};
    std::uint64_t occupied_[kLevels] = {};
    std::uint64_t present_ = 0;
    std::size_t size_ = 0;
};

template <typename F>
void TimingWheel::TakeDue(std::uint64_t now, F&& dueNow, std::vector<WheelNode*>& out) {
    if (now < present_) now = present_;
    for (;;) {
        // Every record of level 0's bucket for the present has the present's tick.
        const std::uint32_t bucket = Digit(present_, 0);
        for (WheelNode* node = heads_[bucket]; node;) {
            WheelNode* next = node->next;
            if (present_ < now || dueNow(*node)) {
                Remove(*node);
                out.push_back(node);
            }
            node = next;
        }
        if (present_ == now) return;
        const std::uint64_t event = NextEvent();
        if (event > now) {
            // Nothing between: the records above keep their buckets (their runs
            // still hold the new present).
            present_ = now;
            continue;
        }
        present_ = event;
        Cascade();
    }
}

}  // namespace rf
