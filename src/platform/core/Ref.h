#pragma once

#include "platform/core/Handle.h"

#include <cstddef>
#include <type_traits>

namespace rf {

[[noreturn]] void RefFault(const char* what);

// A weak handle to a GameObject or Component: the target's address with its handle
// (Handle.h). A destroyed target reads as none (`!ref`, `ref.Get() == nullptr`),
// also after its slot and its storage have gone to a new object; dereferencing an
// empty or dead handle is a programming error and stops the game with a clear
// message rather than touching another object's memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), handle_(target ? target->Handle() : ObjectHandle{}) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return HandleTable::Alive(handle_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = Get();
        if (!target) RefFault("a destroyed or empty object handle was used");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle handle() const { return handle_; }

    void Reset() {
        ptr_ = nullptr;
        handle_ = {};
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

// Base of everything a handle may point at: it holds a slot of the handle table for
// as long as it exists.
class Object {
public:
    Object() : handle_(HandleTable::Acquire()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::Release(handle_); }

    ObjectHandle Handle() const { return handle_; }
    bool IsAlive() const { return HandleTable::Alive(handle_); }

private:
    ObjectHandle handle_;
};

}  // namespace rf
