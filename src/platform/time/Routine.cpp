/*
 * Records what a suspended routine waits for and catches what it throws. The timed awaiters turn a
 * duration into an absolute deadline and hand the promise a test against it.
 */
#include "platform/time/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <exception>

namespace rf {
namespace {
constexpr double kTimeSlack = 1e-6;  // as the scheduler: frame-time sums run a hair short
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; it ends here, so it doesn't leave resume() and break
        // the runner's loop.
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine failed and was stopped: {}", e.what());
    } catch (...) {
        Log::Error("a routine failed and was stopped");
    }
}

void Routine::promise_type::Wait(RoutinePhase p, std::function<bool()> test) {
    phase = p;
    ready = std::move(test);
    // RoutineRunner::Resume compares this in the Update phase: a wait begun in frame 5 resumes in
    // frame 6 at the earliest.
    waitFrame = Engine::Current().time().frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const double until = Engine::Current().time().time + seconds;
    h.promise().WaitUntil([until] { return Engine::Current().time().time + kTimeSlack >= until; });
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Engine& engine = Engine::Current();
    const double until = engine.clock().Now() + seconds;
    h.promise().WaitUntil([until] { return Engine::Current().clock().Now() + kTimeSlack >= until; });
}

}  // namespace rf
