#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rf {

class Text;

// The level's countdown, counted in game time on every frame while its object is
// shown. It shows the time left as "mm : ss" (as it was at the start of the frame, so
// the first frame shows the full level time), raises the time-left panel with the
// whole seconds left during the last 30 s, and at zero freezes and mutes the game and
// reports time-up to the level UI once. After time-up every frame freezes and mutes
// again, so a resume lasts one frame at most; the time-left panel stays hidden.
// Once the level UI has declared the victory the countdown stands still for good.
class TimerUI : public Component {
public:
    // Registered only when no live countdown is registered.
    static inline Ref<TimerUI> instance;

    float myTime = 0.f;
    Ref<Text> timertxt;
    Ref<GameObject> timerleftpanel;
    Ref<Text> timelefttxt;
    int addd = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The display for a whole number of seconds: "01 : 30" for 90, "100 : 00" for 6000.
    static std::string FormatTime(int wholeSeconds);
    // Drops the fraction, as the display does; values beyond the int range are held at
    // its ends and NaN reads 0, so no conversion is ever undefined.
    static int WholeSeconds(float seconds);
};

}  // namespace rf
