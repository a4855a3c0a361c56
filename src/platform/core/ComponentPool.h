#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rf {

// Storage for the objects of one class: slots of one size in chunks of about 32 KiB
// that never move, so objects of a class lie side by side in the order they were made
// and a pass over them walks memory forwards. A freed slot goes to the front of the
// class's free list and is the next one taken; chunks stay for the run (a scene
// loaded again takes the same memory).
//
// One pool per class, made on first use and kept to the end of the program (objects
// may end during static destruction). Main thread only, as engine objects are.
class ComponentPool {
public:
    ComponentPool(std::size_t size, std::size_t align);
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void* Take();
    void Give(void* slot);

    // A small number per class, in the order the pools were made.
    std::uint32_t id() const { return id_; }
    std::size_t slotSize() const { return slotSize_; }
    std::size_t live() const { return live_; }
    std::size_t chunks() const { return chunks_.size(); }

    template <typename T>
    static ComponentPool& Of() {
        // Never destroyed: see above.
        static ComponentPool* const pool = new ComponentPool(sizeof(T), alignof(T));
        return *pool;
    }

    // A pool shared by every block of up to `bytes` (rounded up to a power of two
    // from 16), for storage that is not one class's: routine frames, component
    // lists. None above kLargestShared bytes; those use the heap.
    static constexpr std::size_t kLargestShared = 4096;
    static ComponentPool* ForSize(std::size_t bytes) {
        // Inline, as every component list and routine frame asks: for a size known
        // when compiling, this is one load.
        if (bytes > kLargestShared) return nullptr;
        const std::size_t index = bytes <= 16 ? 0 : std::bit_width((bytes - 1) >> 4);
        ComponentPool* pool = sized_[index];
        return pool ? pool : MakeSized(index);
    }

private:
    static constexpr std::size_t kSizeClasses = 9;  // 16, 32, ... 4096
    static_assert((std::size_t{16} << (kSizeClasses - 1)) == kLargestShared);
    // Plain pointers, never destroyed, as the per-class pools are not.
    static inline constinit ComponentPool* sized_[kSizeClasses] = {};
    static ComponentPool* MakeSized(std::size_t index);

    static constexpr std::size_t kLine = 64;
    static std::size_t SlotSizeFor(std::size_t size, std::size_t align);

    struct FreeSlot {
        FreeSlot* next;
    };
    struct AlignedDelete {
        std::size_t align;
        void operator()(std::byte* p) const;
    };

    std::size_t slotSize_;
    std::size_t align_;
    std::size_t perChunk_;
    std::uint32_t id_;
    std::size_t live_ = 0;
    std::size_t fresh_ = 0;  // slots of the last chunk never handed out yet
    std::byte* next_ = nullptr;
    FreeSlot* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[], AlignedDelete>> chunks_;
};

// A base that makes `new T` and `delete` take and give T's slots in its own pool
// (an engine record made and ended often: delayed calls, routines, physics records).
template <typename T>
struct PoolAllocated {
    static void* operator new(std::size_t) { return ComponentPool::Of<T>().Take(); }
    static void operator delete(void* slot) { ComponentPool::Of<T>().Give(slot); }
};

}  // namespace rf
