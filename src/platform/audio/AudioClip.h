#pragma once

#include <memory>
#include <string>

namespace rf {

struct AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A sound: its name (the asset the backend plays) and its length in seconds.
struct AudioClip {
    std::string name;
    float length = 1.f;

    static AudioClipRef Make(std::string name, float length = 1.f);
};

}  // namespace rf
