#include "platform/physics/BulletMemory.h"

#include "platform/core/ComponentPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstddef>
#include <new>

namespace rf {
namespace {

// Each block starts with the pool it came from (none: operator new), in a header of
// the pools' alignment so that what follows keeps it.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(ComponentPool*));

void* Allocate(std::size_t size) {
    const std::size_t bytes = size + kHeader;
    ComponentPool* pool = ComponentPool::ForSize(bytes);
    auto* block = static_cast<std::byte*>(pool ? pool->Take() : ::operator new(bytes));
    *reinterpret_cast<ComponentPool**>(block) = pool;
    return block + kHeader;
}

void Release(void* memory) {
    if (!memory) return;
    std::byte* block = static_cast<std::byte*>(memory) - kHeader;
    if (ComponentPool* pool = *reinterpret_cast<ComponentPool**>(block))
        pool->Give(block);
    else
        ::operator delete(block);
}

}  // namespace

void UseEnginePoolsForBullet() { btAlignedAllocSetCustom(&Allocate, &Release); }

}  // namespace rf
