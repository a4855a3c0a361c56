#pragma once

#include "platform/core/ComponentPool.h"

#include <cstddef>
#include <new>

namespace rf {

// A standard allocator over the engine's shared pools of block sizes (see
// ComponentPool::ForSize): a container of engine objects that is made and ended with
// them (an object's component list) reuses blocks instead of calling malloc. Main
// thread only, as the pools are.
template <typename T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <typename U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (ComponentPool* pool = ComponentPool::ForSize(n * sizeof(T)))
            return static_cast<T*>(pool->Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (ComponentPool* pool = ComponentPool::ForSize(n * sizeof(T)))
            pool->Give(p);
        else
            ::operator delete(p);
    }
    friend bool operator==(const PooledAllocator&, const PooledAllocator&) { return true; }
};

}  // namespace rf
