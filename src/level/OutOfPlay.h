#pragma once

#include "platform/core/Component.h"

namespace rf {

// The play area's volume: remembers that the player left it once. Nothing reads the
// flag yet.
class OutOfPlay : public Component {
public:
    bool once = false;

    void OnTriggerExit(Collider& other) override;
};

}  // namespace rf
