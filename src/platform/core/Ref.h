#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace rf {

// Shared between an engine object and every handle to it. The object clears `alive`
// when it is destroyed, so a handle kept across frames reads as none afterwards.
struct LifeToken {
    bool alive = true;
    // The owner's delayed calls, kept here so that the scheduler can cancel all of an
    // owner's calls, or tell whether it has any, without walking its queue: a call
    // counts while its `epoch` matches the token's.
    unsigned callEpoch = 0;
    int pendingCalls = 0;
};

[[noreturn]] void RefFault(const char* what);

// A weak handle to a GameObject or Component. A destroyed target reads as none
// (`!ref`, `ref.Get() == nullptr`); dereferencing an empty handle is a programming
// error and stops the game with a clear message rather than touching freed memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->Life() : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = Get();
        if (!target) RefFault("a destroyed or empty object handle was used");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

// Base of everything a handle may point at: it owns the life token.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

private:
    std::shared_ptr<LifeToken> life_;
};

}  // namespace rf
