#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <functional>
#include <vector>

namespace rf {

class AudioSource;
class Text;

// A number on a text that counts to a new value over `duration` seconds of real time
// (so it runs during a pause too) with a ticking sound. Each step shows
// start + (target − start) × elapsed / duration with the fraction dropped, so it never
// passes the target, and the last step shows the target exactly.
//
// Enabling the object fills missing references from the same object, stops the sound
// and counts from `score` to the number its text shows then (a text that is not a
// whole number starts nothing).
class CounnterEffect : public Behaviour {
public:
    float duration = 0.5f;
    int score = 0;
    Ref<Text> ScoreCounttext;
    Ref<AudioSource> counterSound;
    // Raised once when a count of StartCounnterEffect arrives (not for a count that
    // another one took over).
    std::vector<std::function<void()>> onCounterComplete;

    void OnEnable() override;

    // Stops a count still running (its sound stays as it is until the new count plays
    // it) and counts from the value shown to `target`; the first step runs inside the
    // call.
    void StartCounnterEffect(int target);
    Routine CountTo(int target);
    // The same way towards `target`, each step measured from the value the step before
    // showed, so it slows down near the end; it raises no notification.
    Routine AnimateFinalScore(int target);

    const OpTable* Operations() const override;

private:
    void Show(int value);
    void PlaySound();
    void StopSound();

    Coroutine counting_;
};

}  // namespace rf
