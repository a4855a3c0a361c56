#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"

namespace rf {

AnimationSystem::~AnimationSystem() = default;
void AnimationSystem::Register(Animator&) {}
void AnimationSystem::Unregister(Animator&) {}
size_t AnimationSystem::count() const { return 0; }
void AnimationSystem::LateStep(float) {}
void AnimationSystem::RegisterLater(Animator&) {}

}  // namespace rf
