/*
 * Starts the two scale tweens of a pulse on the owner's object. The first carries the name of an
 * owner's operation to run on completion, through which the owner calls StartSecond; the second
 * loops and names none.
 */
#include "effects/JellyPulse.h"

#include "platform/core/GameObject.h"
#include "platform/packages/tween/Tween.h"

namespace rf {

// `secondOperation` is passed as text, so renaming the owner's operation means changing this
// argument too.
void JellyPulse::StartFirst(Behaviour& owner, const char* secondOperation) const {
    Tween::ScaleTo(owner.gameObject(), {{"x", firstX},
                                        {"y", firstY},
                                        {"time", firstTime},
                                        {"easetype", EaseType::easeOutElastic},
                                        {"loopType", LoopType::pingPong},
                                        {"oncomplete", secondOperation},
                                        {"oncompletetarget", &owner.gameObject()}});
}

void JellyPulse::StartSecond(Behaviour& owner) const {
    Tween::ScaleTo(owner.gameObject(), {{"x", secondX},
                                        {"y", secondY},
                                        {"time", secondTime},
                                        {"easetype", EaseType::easeOutElastic},
                                        {"loopType", LoopType::pingPong}});
}

}  // namespace rf
