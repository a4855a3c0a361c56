#include "forms/CameraSmoothFollow.h"

#include "forms/CamStats.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace rf {
namespace {
// The rotation whose forward is `dir` and whose up leans toward `up`.
glm::quat LookRotation(glm::vec3 dir, glm::vec3 up) {
    dir = glm::normalize(dir);
    glm::vec3 side = glm::cross(up, dir);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::vec3(0, 0, -1), dir);
    side = glm::normalize(side);
    return glm::quat_cast(glm::mat3(side, glm::cross(dir, side), dir));
}
}  // namespace

void CameraSmoothFollow::OnEnable() {
    followStats = target ? target->gameObject().GetComponent<CamStats>() : nullptr;
    if (!followStats) return;
    distance = followStats->distance;
    height = followStats->height;
    damping = followStats->heightDamping;
}

void CameraSmoothFollow::FixedUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();
    const glm::vec3 wanted =
        target->TransformPoint(glm::vec3(0.f, height, followBehind ? -distance : distance));
    Transform& self = transform();
    self.SetPosition(glm::mix(self.position(), wanted, std::clamp(dt * damping, 0.f, 1.f)));

    const glm::vec3 toTarget = target->position() - self.position();
    if (glm::length(toTarget) > 1e-4f) {
        const glm::quat look = LookRotation(toTarget, target->up());
        if (smoothRotation)
            self.SetRotation(glm::slerp(self.rotation(), look, std::clamp(dt * rotationDamping, 0.f, 1.f)));
        else
            self.SetRotation(look);
    }

    RaycastHit hit;
    if (Physics::Linecast(target->position(), wanted, hit, kDefaultLayerMask)) self.SetPosition(hit.point);
}

}  // namespace rf
