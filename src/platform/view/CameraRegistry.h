#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <vector>

namespace rf {

class Camera;

// The cameras of one engine that are enabled on active objects, and the count of
// cameras made, which orders cameras of equal depth.
class CameraRegistry : public EngineModule {
public:
    static CameraRegistry& Get();

    unsigned long long made = 0;
    std::vector<Ref<Camera>> live;
};

}  // namespace rf
