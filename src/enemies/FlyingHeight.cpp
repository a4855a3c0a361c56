#include "enemies/FlyingHeight.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace rf {

void FlyingHeight::Awake() {
    Transform& self = transform();
    const glm::vec3 at = self.position();
    RaycastHit hit;
    if (!Physics::Raycast(at + glm::vec3(0.f, 0.5f, 0.f), {0.f, -1.f, 0.f}, hit, reach, kAllLayers,
                          QueryTriggers::Ignore)) {
        LogOnce(gameObject().name + ": no ground below the flying enemy; it stays where it is");
        return;
    }
    const float lift = std::min(at.y - hit.point.y, height);
    self.SetPosition(hit.point);
    if (!hull) return;
    const float drop = hull->localPosition().y - lift;
    hull->SetLocalPosition({hull->localPosition().x, lift, hull->localPosition().z});
    // A flyer placed low over a roof flies lower: its body is hit where it is drawn.
    if (BoxCollider* box = body.Get()) box->SetCenter(box->center() - glm::vec3(0.f, drop, 0.f));
}

}  // namespace rf
