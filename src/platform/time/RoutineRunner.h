#pragma once

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace rf {

class Component;
class GameObject;

// Owns every running routine of the engine and resumes them in their phase.
// Routines belong to a component; they all stop when its object is deactivated or
// destroyed. A routine stopped while it runs (it stops itself, or deactivates its
// own object) is only marked, and its frame is freed once it has returned control.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine up to its first wait, inside this call.
    Coroutine Start(Component& owner, Routine routine);
    void Stop(const Coroutine& which);
    void StopAllOf(const Component& owner);
    void StopAllOn(const GameObject& object);

    // Resumes the routines of `phase` whose wait is over; times are the engine's game
    // time and the clock's reading.
    void Resume(RoutinePhase phase, int frame, double gameTime, double realTime);
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        const GameObject* object;
        std::shared_ptr<LifeToken> ownerLife;
        std::shared_ptr<RoutineControl> control;
        bool running = false;
        bool stopped = false;
    };

    void StopWhere(const std::function<bool(const Entry&)>& match);
    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: routines start routines
    int depth_ = 0;  // nested Resume/Start calls; compaction waits until the outermost ends
};

}  // namespace rf
