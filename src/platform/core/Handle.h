#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rf {

// The engine's one liveness mechanism. Every engine object (each GameObject and each
// component) holds a slot of this table while it exists; a handle names the slot and
// the slot's generation when the handle was taken. Destroying the object bumps the
// generation and frees the slot for the next object, so an old handle reads as none
// (its generation no longer matches), however often the slot is reused.
//
// Slots live in chunks that never move, so a lookup is two indexings and a
// comparison; making and ending an object allocates nothing once the table has grown
// to the largest number of objects alive at once. The table is the main thread's, as
// engine objects are.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no object
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class HandleTable {
public:
    struct Slot {
        std::uint32_t generation = 1;  // odd while held, even while free
        std::uint32_t nextFree = 0;
        // The first of the holder's delayed calls (see Scheduler), or null. Reset when
        // the slot is taken again.
        void* calls = nullptr;
    };

    static ObjectHandle Acquire();
    static void Release(ObjectHandle handle);

    static bool Alive(ObjectHandle h) {
        return h.generation != 0 && SlotOf(h.index).generation == h.generation;
    }
    // The slot a live handle names; the caller checks Alive first where it may not be.
    static Slot& SlotOf(std::uint32_t index) { return chunks_[index >> kChunkBits][index & kChunkMask]; }
    // Slots held now (for tests and the debug view).
    static std::size_t Held() { return held_; }

private:
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // Up to 64 Mi slots. Plain pointers to chunks that are never freed, so that an
    // object ending during static destruction still finds its slot.
    static constexpr std::uint32_t kMaxChunks = 1u << 14;
    static inline Slot* chunks_[kMaxChunks] = {};
    static inline std::uint32_t size_ = 0;      // slots handed out at least once
    static inline std::uint32_t freeHead_ = kNone;
    static inline std::size_t held_ = 0;
};

}  // namespace rf
