#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace rf {

// A copyable `void()` callable that keeps closures of up to kInline bytes inside
// itself: a member function pointer with its object (24 bytes), or a named call's
// object reference and name, need no heap as they would in std::function (16 bytes
// of room). Larger closures, and those aligned beyond a pointer, go to the heap.
class InlineCall {
public:
    static constexpr std::size_t kInline = 48;

    InlineCall() = default;
    InlineCall(std::nullptr_t) {}
    template <
        typename F, typename D = std::decay_t<F>,
        typename = std::enable_if_t<!std::is_same_v<D, InlineCall> && std::is_invocable_v<D&>>>
    InlineCall(F&& f) {
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &kLocal<D>;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &kHeap<D>;
        }
    }
    InlineCall(const InlineCall& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(buffer_, other.buffer_);
    }
    InlineCall(InlineCall&& other) noexcept : ops_(other.ops_) {
        if (ops_) {
            ops_->move(buffer_, other.buffer_);
            other.ops_ = nullptr;
        }
    }
    InlineCall& operator=(const InlineCall& other) {
        if (this != &other) {
            InlineCall copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineCall& operator=(InlineCall&& other) noexcept {
        if (this != &other) {
            Reset();
            ops_ = other.ops_;
            if (ops_) {
                ops_->move(buffer_, other.buffer_);
                other.ops_ = nullptr;
            }
        }
        return *this;
    }
    InlineCall& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineCall() { Reset(); }

    void operator()() { ops_->call(buffer_); }
    explicit operator bool() const { return ops_ != nullptr; }

private:
    struct Ops {
        void (*call)(void*);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // leaves `from` ended
        void (*destroy)(void*);
    };
    template <typename D>
    static constexpr bool Fits() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(void*) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <typename D>
    static constexpr Ops kLocal = {
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
    };
    template <typename D>
    static constexpr Ops kHeap = {
        [](void* p) { (**static_cast<D**>(p))(); },
        [](void* to, const void* from) {
            *static_cast<D**>(to) = new D(**static_cast<D* const*>(from));
        },
        [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) { delete *static_cast<D**>(p); },
    };

    void Reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    // The table first: ending a call reads it alone, so a record that ends its call
    // touches only the line where the call begins.
    const Ops* ops_ = nullptr;
    alignas(void*) unsigned char buffer_[kInline];
};

}  // namespace rf
