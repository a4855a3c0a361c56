#include "platform/core/Handle.h"

#include "platform/log/Log.h"

#include <cstdlib>

namespace rf {

ObjectHandle HandleTable::Acquire() {
    std::uint32_t index;
    if (freeHead_ != kNone) {
        index = freeHead_;
        freeHead_ = SlotOf(index).nextFree;
    } else {
        index = size_++;
        const std::uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) {
            Log::Error("more than {} objects alive at once", std::size_t{kMaxChunks} << kChunkBits);
            std::abort();
        }
        if (!chunks_[chunk]) chunks_[chunk] = new Slot[std::size_t{1} << kChunkBits]();
        SlotOf(index).generation = 0;  // made odd just below
    }
    Slot& slot = SlotOf(index);
    ++slot.generation;  // even (free) to odd (held)
    slot.calls = nullptr;
    ++held_;
    return {index, slot.generation};
}

void HandleTable::Release(ObjectHandle handle) {
    if (!Alive(handle)) return;
    Slot& slot = SlotOf(handle.index);
    // Odd to even; a generation that wraps skips 0, which means "no object".
    if (++slot.generation == 0) slot.generation = 2;
    slot.nextFree = freeHead_;
    freeHead_ = handle.index;
    --held_;
}

}  // namespace rf
