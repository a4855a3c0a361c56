#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace rf {

class Image;

// Shows a scene load's progress on a loading screen: every frame the bar's fill is
// the fraction `progress` reads (0 before the load has begun).
class LoadingProgressBar : public Component {
public:
    Ref<Image> bar;
    std::function<float()> progress;

    void Update() override;
};

}  // namespace rf
