#pragma once

#include "platform/core/Component.h"

namespace rf {

class Image;

// A cooldown overlay: full when shown, drained over `waitTime` seconds of game time
// (so it stands still during a pause), then it hides its own object. Showing it again
// starts from full.
class PowerFiller : public Component {
public:
    Ref<Image> cooldown;
    bool coolingDown = false;
    float waitTime = 30.f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace rf
