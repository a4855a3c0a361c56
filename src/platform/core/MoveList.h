#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rf {

class Transform;

// The systems that take up moved transforms. Each follows the transforms it cares
// about (a body's, a drawable's, a sound's) through its own MoveList.
enum class MoveChannel : std::uint8_t { Physics, Render, Audio };
inline constexpr int kMoveChannels = 3;

// The transforms a system follows whose world pose changed since the system last
// took the list: each at most once, in the order they first moved. A write to a
// transform lists it and every followed transform under it; an unmoved transform
// costs its system nothing. A transform destroyed while listed leaves a null entry.
class MoveList {
public:
    explicit MoveList(MoveChannel channel) : channel_(channel) {}
    MoveList(const MoveList&) = delete;
    MoveList& operator=(const MoveList&) = delete;
    // Transforms still followed lose their system.
    ~MoveList();

    MoveChannel channel() const { return channel_; }

    // From now on `t` is listed when it moves; `data` is the system's own record of
    // it, read back with DataOf. A transform follows one list per channel. Lists it
    // at once, so that the system takes up where it stands.
    void Follow(Transform& t, void* data);
    void Unfollow(Transform& t);
    // The moved transforms (nulls skipped by the caller) into `out`, which is cleared
    // first; the list starts again empty. `out` keeps its storage from call to call.
    void TakeInto(std::vector<Transform*>& out);
    size_t size() const { return moved_.size(); }
    size_t followed() const { return followed_; }

    static void* DataOf(const Transform& t, MoveChannel channel);

private:
    friend class Transform;
    void Note(Transform& t);

    MoveChannel channel_;
    std::vector<Transform*> moved_;
    size_t followed_ = 0;
    // Every transform that follows this list, so that a list going first can let go.
    std::vector<Transform*> members_;
};

}  // namespace rf
