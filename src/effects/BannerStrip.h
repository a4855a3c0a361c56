#pragma once

#include "platform/core/Component.h"

namespace rf {

class GameObject;

// Draws the banner advertisement the network shows: the strip (a child laid out
// where the screen's layout leaves room) is shown while a banner is on the screen
// and hidden otherwise.
class BannerStrip : public Component {
public:
    Ref<GameObject> strip;

    void Update() override;
};

}  // namespace rf
