/*
 * Files waiting records by the highest base-64 digit in which their tick differs from the present.
 * TakeDue drives the rest: it empties the present's level 0 bucket, asks NextEvent how far it may
 * jump, moves the present and lets Cascade refile what has come near. NextEvent reads only the
 * occupied_ masks, so a mask bit must change whenever its list becomes empty or filled.
 */
#include "platform/core/TimingWheel.h"

#include <algorithm>
#include <bit>

namespace rf {

void TimingWheel::Link(WheelNode& node, std::uint32_t bucket) {
    WheelNode*& head = heads_[bucket];
    node.prev = nullptr;
    node.next = head;
    if (head) head->prev = &node;
    head = &node;
    node.bucket = bucket;
    occupied_[bucket / kSlots] |= std::uint64_t{1} << (bucket % kSlots);
}

void TimingWheel::Insert(WheelNode& node, std::uint64_t tick) {
    tick = std::min(std::max(tick, present_), kLastTick);
    node.tick = tick;
    const std::uint64_t differs = tick ^ present_;
    // Present 5 and tick 70 differ by 67, whose top bit 6 gives level 1; the tick's digit there is
    // 1, so the bucket is 65.
    const int level = differs ? (63 - std::countl_zero(differs)) / kBits : 0;
    Link(node, static_cast<std::uint32_t>(level) * kSlots + Digit(tick, level));
    ++size_;
}

void TimingWheel::Remove(WheelNode& node) {
    if (!node.linked()) return;
    if (node.prev)
        node.prev->next = node.next;
    else
        heads_[node.bucket] = node.next;
    if (node.next) node.next->prev = node.prev;
    if (!heads_[node.bucket])
        occupied_[node.bucket / kSlots] &= ~(std::uint64_t{1} << (node.bucket % kSlots));
    node.prev = node.next = nullptr;
    node.bucket = WheelNode::kNoBucket;
    --size_;
}

std::uint64_t TimingWheel::NextEvent() const {
    for (int level = 0; level < kLevels; ++level) {
        const std::uint32_t digit = Digit(present_, level);
        // Slot 63 has nothing ahead of it, and the shift below would be by 64, which is undefined.
        if (digit == kSlots - 1) continue;
        const std::uint64_t ahead = occupied_[level] & (~std::uint64_t{0} << (digit + 1));
        if (!ahead) continue;
        // The first bucket ahead at the lowest level that has one: every bucket of a
        // higher level begins after this level's current run ends.
        const int above = kBits * (level + 1);
        const std::uint64_t run = above >= 64 ? 0 : present_ >> above << above;
        return run | (static_cast<std::uint64_t>(std::countr_zero(ahead)) << (kBits * level));
    }
    return ~std::uint64_t{0};
}

void TimingWheel::Cascade() {
    for (int level = 1; level < kLevels; ++level) {
        const std::uint64_t below = (std::uint64_t{1} << (kBits * level)) - 1;
        // A nonzero lower digit means no run of this level, or of a higher one, begins here.
        if (present_ & below) return;
        const std::uint32_t bucket =
            static_cast<std::uint32_t>(level) * kSlots + Digit(present_, level);
        WheelNode* node = heads_[bucket];
        heads_[bucket] = nullptr;
        occupied_[level] &= ~(std::uint64_t{1} << Digit(present_, level));
        while (node) {
            WheelNode* next = node->next;
            // Insert counts the record again.
            --size_;
            Insert(*node, node->tick);
            node = next;
        }
    }
}

}  // namespace rf
