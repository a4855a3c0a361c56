/*
 * Keeps two arrays per list, the members and those that moved, while each transform stores its
 * position in both under the list's channel. Leaving and duplicate checks therefore need no
 * search, but a change to either array must keep the stored positions in step.
 */
#include "platform/core/MoveList.h"

#include "platform/core/Transform.h"

namespace rf {

MoveList::~MoveList() {
    const int ch = static_cast<int>(channel_);
    for (Transform* t : members_) {
        t->followers_[ch] = {};
        t->following_ &= static_cast<std::uint8_t>(~(1u << ch));
    }
}

void MoveList::Follow(Transform& t, void* data) {
    const int ch = static_cast<int>(channel_);
    Transform::Follower& f = t.followers_[ch];
    if (f.list == this) {
        f.data = data;
        return;
    }
    if (f.list) f.list->Unfollow(t);
    f.list = this;
    f.data = data;
    f.memberSlot = static_cast<int>(members_.size());
    members_.push_back(&t);
    t.following_ |= static_cast<std::uint8_t>(1u << ch);
    ++followed_;
    Note(t);
}

void MoveList::Unfollow(Transform& t) {
    const int ch = static_cast<int>(channel_);
    Transform::Follower& f = t.followers_[ch];
    if (f.list != this) return;
    // Blanked rather than erased, since the movedSlot values of later entries are indices into
    // this array.
    if (f.movedSlot >= 0) moved_[static_cast<size_t>(f.movedSlot)] = nullptr;
    const size_t slot = static_cast<size_t>(f.memberSlot);
    // The last member fills the gap: removing A from [A, B, C] gives [C, B], and C's memberSlot
    // becomes 0.
    if (slot + 1 != members_.size()) {
        members_[slot] = members_.back();
        members_[slot]->followers_[ch].memberSlot = static_cast<int>(slot);
    }
    members_.pop_back();
    --followed_;
    f = {};
    t.following_ &= static_cast<std::uint8_t>(~(1u << ch));
}

void MoveList::Note(Transform& t) {
    Transform::Follower& f = t.followers_[static_cast<int>(channel_)];
    if (f.movedSlot >= 0) return;
    f.movedSlot = static_cast<int>(moved_.size());
    moved_.push_back(&t);
}

void MoveList::TakeInto(std::vector<Transform*>& out) {
    out.clear();
    out.swap(moved_);
    const int ch = static_cast<int>(channel_);
    // Without this reset Note would take the transform as still listed and ignore its next move.
    for (Transform* t : out)
        if (t) t->followers_[ch].movedSlot = -1;
}

void* MoveList::DataOf(const Transform& t, MoveChannel channel) {
    return t.followers_[static_cast<int>(channel)].data;
}

}  // namespace rf
