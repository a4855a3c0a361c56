#pragma once

#include "platform/core/Component.h"

namespace rf {

class CarDamageAi;

// Passes the weapon package's damage on to a chasing enemy car's health.
class DamageManager_Car : public Component {
public:
    Ref<CarDamageAi> enmy;

    void ApplyDamage(DamageRecord record);

    const OpTable* Operations() const override;
};

}  // namespace rf
