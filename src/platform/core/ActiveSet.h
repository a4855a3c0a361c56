#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rf {

class ActiveSlot;

class ActiveSetBase {
public:
    virtual void Remove(ActiveSlot& slot) = 0;

protected:
    ~ActiveSetBase() = default;
    static void Place(ActiveSlot& slot, ActiveSetBase* set, size_t index);
    static size_t IndexOf(const ActiveSlot& slot);
};

// A member's place in an ActiveSet: the set and its index there, none while out.
// It takes the member out when the member is freed, whatever path freed it.
class ActiveSlot {
public:
    ActiveSlot() = default;
    ActiveSlot(const ActiveSlot&) = delete;
    ActiveSlot& operator=(const ActiveSlot&) = delete;
    ~ActiveSlot() {
        if (set_) set_->Remove(*this);
    }
    bool listed() const { return set_ != nullptr; }
    void Leave() {
        if (set_) set_->Remove(*this);
    }

private:
    friend class ActiveSetBase;
    ActiveSetBase* set_ = nullptr;
    size_t index_ = 0;
};

inline void ActiveSetBase::Place(ActiveSlot& slot, ActiveSetBase* set, size_t index) {
    slot.set_ = set;
    slot.index_ = index;
}
inline size_t ActiveSetBase::IndexOf(const ActiveSlot& slot) { return slot.index_; }

// The components of one kind a system works on, kept by the system itself: each
// joins when it is enabled on an active object and leaves when it is disabled,
// deactivated, pooled or destroyed, both in constant time, so a system never searches
// the scene for its members. The member holds its ActiveSlot.
template <typename T>
class ActiveSet final : public ActiveSetBase {
public:
    ActiveSet() = default;
    ActiveSet(const ActiveSet&) = delete;
    ActiveSet& operator=(const ActiveSet&) = delete;
    // Lets every member go, as when the system ends before them.
    ~ActiveSet() { Clear(); }

    void Add(T& item, ActiveSlot& slot) {
        if (slot.listed()) return;
        Place(slot, this, items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
        ++revision_;
    }
    void Remove(ActiveSlot& slot) override {
        if (!slot.listed()) return;
        const size_t at = IndexOf(slot);
        if (at + 1 != items_.size()) {
            items_[at] = items_.back();
            slots_[at] = slots_.back();
            Place(*slots_[at], this, at);
        }
        items_.pop_back();
        slots_.pop_back();
        Place(slot, nullptr, 0);
        ++revision_;
    }
    void Clear() {
        for (ActiveSlot* s : slots_) Place(*s, nullptr, 0);
        items_.clear();
        slots_.clear();
        ++revision_;
    }
    // The members, in no promised order.
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Counts every change of membership, so that what a system derives from the set
    // can be kept until the set changes.
    std::uint64_t revision() const { return revision_; }

private:
    std::uint64_t revision_ = 0;
    std::vector<T*> items_;
    std::vector<ActiveSlot*> slots_;
};

}  // namespace rf
