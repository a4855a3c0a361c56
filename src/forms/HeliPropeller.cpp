/*
 * Turns the blades by force value times speed times step time: 0.5 x 600 x 0.02 s gives 6 degrees.
 */
#include "forms/HeliPropeller.h"

#include "platform/time/Time.h"

namespace rf {

void HeliPropeller::FixedUpdate() {
    if (!HeliBlades) return;
    const float degrees = _heliEngineForceValue * bladeRoationSpeed * Time::deltaTime();
    HeliBlades->Rotate(RotorType == Type::MainRotor ? glm::vec3(0, degrees, 0) : glm::vec3(degrees, 0, 0));
}

}  // namespace rf
