#pragma once

namespace rf {

class Behaviour;

// The two phases of a jelly pulse: squash to the first scale and, from the completion
// of that run (or after the component's delay, whichever comes first), a back-and-forth
// between the two phases' scales. Shared by the two jelly components, which differ
// only in these numbers.
struct JellyPulse {
    float firstX, firstY, firstTime;
    float secondX, secondY, secondTime;

    void StartFirst(Behaviour& owner, const char* secondOperation) const;
    void StartSecond(Behaviour& owner) const;
};

}  // namespace rf
