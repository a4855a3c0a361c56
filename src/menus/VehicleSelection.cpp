/*
 * Configures the shared ItemSelection for robots and adds two displays that follow vIndex, the
 * powers panel and the preview material.
 */
#include "menus/VehicleSelection.h"

#include "platform/core/SafeAccess.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ShowHide.h"
#include "progress/SaveKeys.h"

namespace rf {

// The 3 is the arrows' range, while the price list has a fourth entry for robot 3.
VehicleSelection::VehicleSelection()
    : ItemSelection({"VehicleSelection", keys::kVehicleIndex, &keys::VehiclePurchaseKey, 3,
                     {0, 5000, 10000, 20000}}) {}

void VehicleSelection::Awake() { instance = this; }

void VehicleSelection::RobotPowers() {
    for (const Ref<GameObject>& panel : robotPowers)
        SetShown(panel, false, "VehicleSelection.robotPowers entry");
    // Everything is hidden by now, so an index without a panel leaves none on show.
    if (Ref<GameObject>* panel = ElementAt(robotPowers, vIndex, "VehicleSelection.robotPowers"))
        SetShown(*panel, true, "VehicleSelection.robotPowers entry");
}

void VehicleSelection::ShowMaterial() {
    if (!mat) return;
    if (const Material* material = ElementAt(color, vIndex, "VehicleSelection.color"))
        mat->SetMaterial(*material);
}

}  // namespace rf
