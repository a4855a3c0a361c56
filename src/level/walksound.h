#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rf {

// Footsteps: the walking animations' events call Walk, which plays `walk` once on the
// object's sound source, over whatever it plays.
class walksound : public Component {
public:
    AudioClipRef walk;

    void Walk();

    const OpTable* Operations() const override;
};

}  // namespace rf
