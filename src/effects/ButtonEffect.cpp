/*
 * Tilts the object once and leaves the swing to a looping tween.
 */
#include "effects/ButtonEffect.h"

#include "platform/core/GameObject.h"
#include "platform/packages/tween/Tween.h"

namespace rf {

void ButtonEffect::Start() {
    // The tilt comes first, as it is the end the ping-pong returns to.
    transform().Rotate({0.f, 0.f, 5.f});
    Tween::RotateTo(gameObject(), {{"z", -5.f},
                                   {"loopType", LoopType::pingPong},
                                   {"speed", 45.f},
                                   {"easeType", EaseType::linear}});
}

}  // namespace rf
