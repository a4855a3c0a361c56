/*
 * Detaches the object from its parent, then scales it by age until it removes itself.
 */
#include "effects/MuzzleFlash.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace rf {

void MuzzleFlash::Start() {
    size_ = transform().lossyScale().x;
    transform().SetParent(nullptr, true);
}

void MuzzleFlash::Update() {
    age_ += Time::deltaTime();
    if (age_ >= life) {
        Destroy(&gameObject());
        return;
    }
    const float left = std::clamp(1.f - age_ / life, 0.f, 1.f);
    // The size falls from full to 0.4 of it; halfway through `life` the factor is 0.7.
    transform().SetLocalScale(glm::vec3(size_ * (0.4f + 0.6f * left)));
}

}  // namespace rf
