#include "forms/ShadowRotConst.h"

#include "platform/packages/VehicleController.h"

namespace rf {

void ShadowRotConst::Start() {
    if (auto* vehicle = gameObject().GetComponentInParent<VehicleController>()) root = &vehicle->transform();
}

void ShadowRotConst::Update() {
    if (root) transform().SetEulerAngles({90.f, root->eulerAngles().y, 0.f});
}

}  // namespace rf
