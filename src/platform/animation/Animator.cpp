#include "platform/animation/Animator.h"

namespace rf {

void Animator::SetTrigger(std::string_view) {}
void Animator::ResetTrigger(std::string_view) {}
void Animator::SetBool(std::string_view, bool) {}
bool Animator::GetBool(std::string_view) const { return false; }
void Animator::SetFloat(std::string_view, float) {}
float Animator::GetFloat(std::string_view) const { return 0.f; }
void Animator::SetInteger(std::string_view, int) {}
int Animator::GetInteger(std::string_view) const { return 0; }
void Animator::SetLayerWeight(int, float) {}
float Animator::GetLayerWeight(int) const { return 0.f; }
void Animator::Play(std::string_view, int) {}
void Animator::Play(std::string_view, int, float) {}
std::string Animator::CurrentStateName(int) const { return {}; }
bool Animator::IsInState(std::string_view, int) const { return false; }
float Animator::NormalizedTime(int) const { return 0.f; }
int Animator::layerCount() const { return 0; }
int Animator::GetLayerIndex(std::string_view) const { return -1; }
bool Animator::HasParameter(std::string_view) const { return false; }
float Animator::LastTransitionDuration(int) const { return 0.f; }
void Animator::Evaluate(float) {}
void Animator::OnEnable() {}
void Animator::OnDisable() {}
void Animator::OnDestroy() {}

}  // namespace rf
