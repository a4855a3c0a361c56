#pragma once

#include "platform/core/Routine.h"

#include <memory>

namespace rf {

struct AsyncState {
    float progress = 0.f;  // 0..1; 0.9 while a finished load waits for activation
    bool isDone = false;
    bool allowSceneActivation = true;
    // The scene asked for is not in the build, or a later request replaced this one:
    // nothing will load, and the operation is done at once (progress stays where it
    // was) so that every routine awaiting it resumes.
    bool failed = false;
};

// A scene load in progress. A routine may `co_await` it to wait for the new scene, or
// for the news that it will not come (`failed()`).
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<AsyncState>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncState> state) : state_(std::move(state)) {}

    float progress() const { return state_->progress; }
    bool isDone() const { return state_->isDone; }
    bool failed() const { return state_->failed; }
    bool allowSceneActivation() const { return state_->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { state_->allowSceneActivation = allow; }
    const std::shared_ptr<AsyncState>& State() const { return state_; }

    bool await_ready() const noexcept { return state_->isDone; }
    void await_suspend(Routine::Handle h) const {
        auto state = state_;
        h.promise().WaitUntil([state] { return state->isDone; });
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncState> state_;
};

}  // namespace rf
