/*
 * Forwards calls to two replaceable static hooks through wrappers that tolerate an unset one.
 */
#include "level/LevelHooks.h"

namespace rf {

std::function<bool(GameObject&)> LevelHooks::claimFallenEnemy;
std::function<void(GameObject&, GameObject*, glm::vec2&)> LevelHooks::fitTransformationView;

bool LevelHooks::ClaimFallenEnemy(GameObject& fallen) {
    // An unset hook yields false; calling an empty std::function would throw
    // std::bad_function_call.
    return claimFallenEnemy && claimFallenEnemy(fallen);
}

void LevelHooks::FitTransformationView(GameObject& camera, GameObject* destination,
                                       glm::vec2& remembered) {
    // With no hook set, `remembered` keeps the caller's value.
    if (fitTransformationView) fitTransformationView(camera, destination, remembered);
}

}  // namespace rf
