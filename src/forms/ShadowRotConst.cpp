#include "forms/ShadowRotConst.h"

#include "platform/packages/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rf {

void ShadowRotConst::Start() {
    if (auto* vehicle = gameObject().GetComponentInParent<VehicleController>()) root = &vehicle->transform();
}

void ShadowRotConst::Update() {
    if (!root) return;
    transform().SetEulerAngles({90.f, root->eulerAngles().y, 0.f});
    // On the ground under the vehicle, not at the height its springs hold it at: a
    // shadow above the ground slides against it as the view moves (most of all seen
    // from close, as a car backs toward its camera).
    // From just above the ground, below the body: the first hit is what it stands on.
    const glm::vec3 at = root->position();
    RaycastHit hit;
    if (Physics::Raycast(at + glm::vec3(0.f, 0.3f, 0.f), {0.f, -1.f, 0.f}, hit, 3.f, kAllLayers,
                         QueryTriggers::Ignore) &&
        hit.collider && !hit.collider->transform().IsChildOf(*root))
        transform().SetPosition({at.x, hit.point.y + 0.03f, at.z});
}

}  // namespace rf
