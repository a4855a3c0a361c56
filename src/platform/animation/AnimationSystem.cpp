#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace rf {
namespace {

// Animators waiting for their scene's system to be made, at the start of a frame.
class PendingAnimators : public EngineModule {
public:
    std::vector<Ref<Animator>> waiting;

    PhaseSet phases() const override { return PhaseBit(FramePhase::Starts); }
    void RunPhase(FramePhase) override {
        auto batch = std::move(waiting);
        waiting.clear();
        for (auto& ref : batch)
            if (Animator* a = ref.Get(); a && a->isActiveAndEnabled())
                a->gameObject().scene().System<AnimationSystem>().Register(*a);
    }
};

}  // namespace

AnimationSystem::~AnimationSystem() {
    // Animators still here outlive the scene (kept across loads): they move to the
    // system of the scene they are in now.
    for (auto& ref : animators_) {
        Animator* a = ref.Get();
        if (!a || a->system_ != this) continue;
        a->system_ = nullptr;
        if (a->isActiveAndEnabled() && Engine::CurrentOrNull()) RegisterLater(*a);
    }
}

void AnimationSystem::Register(Animator& animator) {
    if (animator.system_ == this) return;
    if (animator.system_) animator.system_->Unregister(animator);
    animators_.emplace_back(&animator);
    animator.system_ = this;
}

void AnimationSystem::Unregister(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r == &animator; });
    if (animator.system_ == this) animator.system_ = nullptr;
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const auto& r) { return bool(r); }));
}

void AnimationSystem::LateStep(float deltaTime) {
    // A copy: events may enable, disable or make animators. The copy's buffer is kept
    // for the next frame.
    std::vector<Ref<Animator>> batch;
    batch.swap(batch_);
    batch.assign(animators_.begin(), animators_.end());
    for (const auto& ref : batch)
        if (Animator* a = ref.Get(); a && a->system_ == this) a->Evaluate(deltaTime);
    batch.clear();
    batch_.swap(batch);
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::RegisterLater(Animator& animator) {
    auto& pending = Engine::Current().Service<PendingAnimators>().waiting;
    if (std::none_of(pending.begin(), pending.end(), [&](const auto& r) { return r == &animator; }))
        pending.emplace_back(&animator);
}

}  // namespace rf
