/*
 * The agent stores its settings and destination and passes the work to the NavigationSystem it
 * registers with when enabled. Without a system, setters still keep their values, while queries
 * answer false or zero. The destination also outlives a stop, so that SetIsStopped can send the
 * agent on its way again.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"

namespace rf {

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(*this);
}

void NavMeshAgent::OnEnable() { gameObject().scene().System<NavigationSystem>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
    hasDestination_ = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!system_ || index_ < 0) return false;
    // RequestMove is given only the agent, so the target must be stored before the call and put
    // back if it is refused. A stopped agent makes no request here: the target is accepted and
    // requested once the agent goes on.
    const glm::vec3 previous = destination_;
    const bool had = hasDestination_;
    destination_ = target;
    hasDestination_ = true;
    if (!isStopped_ && !system_->RequestMove(*this)) {
        destination_ = previous;
        hasDestination_ = had;
        return false;
    }
    return true;
}

bool NavMeshAgent::hasPath() const { return system_ && system_->AgentHasPath(*this); }

void NavMeshAgent::ResetPath() {
    // With the flag cleared, a later SetIsStopped(false) does not resume the old destination.
    hasDestination_ = false;
    if (system_) system_->Stop(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!system_) return false;
    return system_->Place(*this, position);
}

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    speed_ = metresPerSecond;
    if (system_) system_->UpdateParameters(*this);
}

void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
    acceleration_ = metresPerSecondSquared;
    if (system_) system_->UpdateParameters(*this);
}

void NavMeshAgent::SetRadius(float r) {
    radius_ = r;
    if (system_) system_->UpdateParameters(*this);
}

void NavMeshAgent::SetHeight(float h) {
    height_ = h;
    if (system_) system_->UpdateParameters(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Setting the same value again neither stops the agent twice nor repeats the move request.
    if (isStopped_ == stopped) return;
    isStopped_ = stopped;
    if (!system_) return;
    if (stopped)
        system_->Stop(*this);
    else if (hasDestination_)
        system_->RequestMove(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->AgentOnMesh(*this); }

float NavMeshAgent::remainingDistance() const {
    // Zero also means no system, so it does not by itself prove arrival.
    return system_ ? system_->RemainingDistance(*this) : 0.f;
}

glm::vec3 NavMeshAgent::velocity() const {
    return system_ ? system_->AgentVelocity(*this) : glm::vec3(0.f);
}

}  // namespace rf
