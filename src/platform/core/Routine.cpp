/*
 * Supplies the storage of coroutine frames and records what a suspended routine waits for. The
 * awaiters only fill in the promise; RoutineRunner reads it afterwards to choose a queue and to
 * decide when to resume.
 */
#include "platform/core/Routine.h"

#include "platform/core/Clock.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <exception>

namespace rf {

void* Routine::promise_type::operator new(std::size_t bytes) {
    if (ComponentPool* pool = ComponentPool::ForSize(bytes)) return pool->Take();
    return ::operator new(bytes);
}

// The size must select the same pool as in operator new, or the frame would go back to the wrong
// place.
void Routine::promise_type::operator delete(void* frame, std::size_t bytes) {
    if (ComponentPool* pool = ComponentPool::ForSize(bytes))
        pool->Give(frame);
    else
        ::operator delete(frame);
}

// Called while the exception is being handled, so the bare throw finds it again. Returning
// normally leads to the final suspend point, where the runner sees done() and frees the frame.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine failed and was stopped: {}", e.what());
    } catch (...) {
        Log::Error("a routine failed and was stopped");
    }
}

void Routine::promise_type::Wait(RoutinePhase p, std::function<bool()> test) {
    phase = p;
    until = test ? Until::Predicate : Until::Phase;
    ready = std::move(test);
    waitFrame = Engine::Current().time().frameCount;
}

void Routine::promise_type::WaitTime(Until clock, double end) {
    phase = RoutinePhase::Update;
    until = clock;
    untilTime = end - kTimeSlack;
    ready = nullptr;
    waitFrame = Engine::Current().time().frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().WaitTime(Routine::promise_type::Until::GameTime,
                         Engine::Current().time().time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().WaitTime(Routine::promise_type::Until::RealTime,
                         Engine::Current().clock().Now() + seconds);
}

}  // namespace rf
