#pragma once

#include "platform/core/Component.h"

namespace rf {

// Clears an area of enemies and their shots: an enemy or an enemy projectile in
// flight that enters is hidden (not destroyed, so it pays nothing and is not
// replaced).
class levelcompleteenemyhide : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rf
