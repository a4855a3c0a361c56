#pragma once

#include "menus/ItemSelection.h"
#include "platform/render/Material.h"

namespace rf {

class MeshRenderer;

// The robot panel: robots 0 to 2 through the arrows, robot 3 only through its own
// button; prices 5000, 10000 and 20000 coins; "VehicleIndex" and "v1".."v3". The
// powers panel and the preview's material follow the robot on show.
class VehicleSelection : public ItemSelection {
public:
    // Set on creation, unconditionally; the rewarded-video offer and the daily reward
    // refresh the coin labels through it.
    static inline Ref<VehicleSelection> instance;

    std::vector<Ref<GameObject>> robotPowers;
    Ref<MeshRenderer> mat;
    std::vector<Material> color;

    VehicleSelection();
    void Awake() override;

    // Hides every powers panel and shows the one of the robot on show.
    void RobotPowers();

protected:
    void ShowPowers() override { RobotPowers(); }
    void ShowMaterial() override;
};

}  // namespace rf
