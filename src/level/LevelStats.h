#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

// The parameters of one level, on its level object (a child of the game manager's
// `Levels`). Level objects are built inactive: the game manager shows the one in
// play, and showing it wakes this component inside that call.
//
// Waking in free mode forces the time to 360 s and the target to 100000 points, types
// `freemode` in the objective box and hides the countdown. Enabling (right after
// waking, and on every later re-enable) types `message` when `showtext` is set and
// the mode is not free mode.
class LevelStats : public Component {
public:
    bool showtext = false;
    float time = 0.f;
    int pointsToWin = 0;
    std::string message;
    int mode = 0;
    std::string freemode;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace rf
