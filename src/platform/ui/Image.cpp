#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace rf {

void Image::SetFillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

}  // namespace rf
