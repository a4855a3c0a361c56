#pragma once

#include <string>

namespace rf {

// One sound started: by which object, which clip, as a one-shot or the source's own
// clip, at which effective volume and at which real time.
struct AudioPlay {
    std::string object;
    std::string clip;
    bool oneShot = false;
    float volume = 0.f;
    double realTime = 0.0;
};

}  // namespace rf
