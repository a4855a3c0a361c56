/*
 * Runs one endless coroutine that stores each random wait in `time` before sleeping on it.
 */
#include "effects/BlinkEffect.h"

#include "platform/time/Random.h"

namespace rf {

void BlinkEffect::Start() { StartCoroutine(Blink()); }

Routine BlinkEffect::Blink() {
    for (;;) {
        time = Random::Range(0.f, 1.f);
        co_await WaitForSeconds{time};
    }
}

}  // namespace rf
