#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

class Image;

// The level scene's four transformation buttons show the icons of the forms the chosen
// robot can take. The second level (index 1) always shows robot 1's set, whatever was
// chosen; a robot without a set of its own (3, or a damaged "VehicleIndex") shows the
// last set.
class CharacterBtns : public Component {
public:
    // The first one made wins.
    static inline Ref<CharacterBtns> instance;

    Ref<Image> transform1, transform2, transform3, transform4;
    std::string liontransform = "icon_lion", elephanttransform = "icon_elephant",
                rhinotransform = "icon_rhino", wolftransform = "icon_wolf";
    std::string cartransform = "icon_car", jeeptransform = "icon_jeep",
                humveelimotransform = "icon_humvee_limo", biketransform = "icon_bike";
    std::string helitransform = "icon_heli", jettransform = "icon_jet",
                spacetransform = "icon_space", dragontransform = "icon_dragon";
    std::string excavatortransform = "icon_excavator", garbagetransform = "icon_garbage",
                tractortransform = "icon_tractor", bustransform = "icon_bus";
    int vIndex = 0;

    void Awake() override;
    void Start() override;
};

}  // namespace rf
