#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <vector>

namespace rf {

// The chosen robot's colours on the forms that share them: when the level starts,
// the skin "VehicleIndex" (0 when unset) picks one material of each array for the
// dragon's body and wings, the robot's body parts and the bus's body parts. An array
// without an entry for the skin leaves those parts as they are (logged once).
class TransformationTextures : public Component {
public:
    Ref<GameObject> DragonBody, DragonWing;
    std::vector<Material> _Robottexture1, _Robottexture2;
    std::vector<Ref<GameObject>> RobotBody;
    std::vector<Material> _RobotMaterial;
    std::vector<Ref<GameObject>> BusBody;
    std::vector<Material> _BusMaterial;
    int vIndex = 0;

    void Start() override;
    void SetTexture();
};

}  // namespace rf
