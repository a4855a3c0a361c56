#pragma once

#include "platform/time/Routine.h"

#include <memory>

namespace rf {

struct AsyncState {
    float progress = 0.f;  // 0..1; 0.9 while a finished load waits for activation
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;  // the scene asked for does not exist; nothing will load
};

// A scene load in progress. A routine may `co_await` it to wait for the new scene.
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<AsyncState>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncState> state) : state_(std::move(state)) {}

    float progress() const { return state_->progress; }
    bool isDone() const { return state_->isDone; }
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
