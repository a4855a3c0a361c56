#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace rf {

// When a waiting routine is looked at again within a frame.
enum class RoutinePhase {
    Update,     // after every Update: next frame, game seconds, real seconds, predicates
    FixedStep,  // after each physics step
    EndOfFrame  // after rendering
};

// Shared between a running routine and the Coroutine handles that name it.
struct RoutineControl {
    bool done = false;
};

// What StartCoroutine returns: names the routine for StopCoroutine, and can itself
// be awaited by another routine ("wait until that one has finished").
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineControl> control) : control_(std::move(control)) {}
    bool IsRunning() const { return control_ && !control_->done; }
    explicit operator bool() const { return static_cast<bool>(control_); }
    const std::shared_ptr<RoutineControl>& Control() const { return control_; }
    friend bool operator==(const Coroutine&, const Coroutine&) = default;

    bool await_ready() const noexcept { return !IsRunning(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> h) {
        auto control = control_;
        h.promise().WaitUntil([control] { return control->done; });
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineControl> control_;
};

// A resumable timed routine: a C++20 coroutine returning Routine. It does nothing
// until handed to Behaviour::StartCoroutine, which runs it at once up to its first
// wait; the engine resumes it when the wait is over.
class Routine {
public:
    struct promise_type {
        RoutinePhase phase = RoutinePhase::Update;
        // Time waits keep their end here rather than in a predicate: thousands of
        // routines waiting seconds are looked at every frame.
        enum class Until { Phase, GameTime, RealTime, Predicate } until = Until::Phase;
        double untilTime = 0.0;
        // Ready test of a predicate wait.
        std::function<bool()> ready;
        int waitFrame = 0;  // frame in which the wait began: Update waits never end in it

        // Frames come from shared pools of their size (freed frames are reused by
        // the next routine of that size), so starting a routine calls no malloc.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes);

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        void Wait(RoutinePhase p, std::function<bool()> test);
        void WaitTime(Until clock, double end);
        void WaitUntil(std::function<bool()> test) { Wait(RoutinePhase::Update, std::move(test)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.Release();
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// The waits a routine can `co_await`.
struct WaitForSeconds {  // game time: stands still while the time scale is 0
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // real time: goes on during a pause
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {  // the next frame's routine pass
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Wait(RoutinePhase::Update, {}); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {  // the next physics step
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Wait(RoutinePhase::FixedStep, {}); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {  // after this frame has been rendered
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Wait(RoutinePhase::EndOfFrame, {}); }
    void await_resume() const noexcept {}
};

struct WaitUntil {  // checked once a frame, from the next frame on
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().WaitUntil(predicate); }
    void await_resume() const noexcept {}
};

}  // namespace rf
