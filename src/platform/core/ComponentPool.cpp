#include "platform/core/ComponentPool.h"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RF_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RF_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define RF_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RF_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef RF_POOL_POISON
#define RF_POOL_POISON(p, n) ((void)(p), (void)(n))
#define RF_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace rf {
namespace {
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr std::size_t kMinimumPerChunk = 16;
std::uint32_t g_nextPoolId = 0;
}  // namespace

void ComponentPool::AlignedDelete::operator()(std::byte* p) const {
    ::operator delete(p, std::align_val_t{align});
}

std::size_t ComponentPool::SlotSizeFor(std::size_t size, std::size_t align) {
    // Chunks begin on a cache line. A slot of up to a line is a power of two, so that
    // none straddles two lines: the update pass then reads one line per component.
    size = std::max(size, sizeof(FreeSlot));
    if (size <= kLine) return std::max(std::bit_ceil(size), align);
    return (size + align - 1) / align * align;
}

ComponentPool::ComponentPool(std::size_t size, std::size_t align)
    : slotSize_(SlotSizeFor(size, std::max(align, alignof(FreeSlot)))),
      align_(std::max({align, alignof(FreeSlot), kLine})),
      perChunk_(std::max(kMinimumPerChunk, kChunkBytes / slotSize_)),
      id_(g_nextPoolId++) {}

void* ComponentPool::Take() {
    ++live_;
    if (free_) {
        FreeSlot* slot = free_;
        RF_POOL_UNPOISON(slot, slotSize_);
        free_ = slot->next;
        return slot;
    }
    if (fresh_ == 0) {
        auto* chunk = static_cast<std::byte*>(::operator new(perChunk_ * slotSize_, std::align_val_t{align_}));
        chunks_.emplace_back(chunk, AlignedDelete{align_});
        next_ = chunk;
        fresh_ = perChunk_;
    }
    void* slot = next_;
    next_ += slotSize_;
    --fresh_;
    return slot;
}

ComponentPool* ComponentPool::MakeSized(std::size_t index) {
    ComponentPool*& pool = sized_[index];
    if (!pool) pool = new ComponentPool(std::size_t{16} << index, alignof(std::max_align_t));
    return pool;
}

void ComponentPool::Give(void* slot) {
    if (!slot) return;
    --live_;
    free_ = new (slot) FreeSlot{free_};
    // Under the address sanitizer a freed slot reads as freed memory, as a freed
    // allocation would (Take lifts that before it reads the free-list link).
    RF_POOL_POISON(slot, slotSize_);
}

}  // namespace rf
