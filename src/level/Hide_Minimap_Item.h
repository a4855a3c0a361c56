#pragma once

#include "platform/core/Component.h"

namespace rf {

// Keeps the object's minimap marker in step with the object: shown while it is
// enabled, hidden while it is not.
class Hide_Minimap_Item : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rf
