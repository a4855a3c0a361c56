#pragma once

#include "platform/animation/AnimatorController.h"

namespace rf {

// The state machines of the player's forms. Their clips' events call the forms'
// operations by name at the frames the moves need them.
//
// Robot: layer 6 holds the powers ("groundBlast", "flyhit", "throw", "spin").
// Dragon: layer 1 is the flight layer ("Fly", "flyfire"), layer 2 the ground attacks
// ("atk4" with the trail, "atk5" with the lightning); footsteps and wing beats.
// Tree: layer 1 is the attack layer ("attack1"); footsteps `FL` and `FR`.
AnimatorControllerRef RobotAnimatorController();
AnimatorControllerRef DragonAnimatorController();
AnimatorControllerRef TreeAnimatorController();

}  // namespace rf
