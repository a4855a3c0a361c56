#include "forms/AutoTorvo_Camera.h"

#include "platform/packages/VehicleController.h"

namespace rf {

void AutoTorvo_Camera::OnEnable() {
    if (!camera) return;
    camera->TPSDistance = distance;
    camera->TPSHeight = height;
    camera->TPSOffsetY = TPSOffsetY;
    // The camera follows this car (the helicopter and the jet are no package cars).
    camera->target = &transform();
}

}  // namespace rf
