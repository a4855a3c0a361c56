#pragma once

#include "platform/core/Component.h"

namespace rf {

// A flash left where a shot was fired: made as a child of the shot, it stays behind
// in the world when the shot sets off (its first frame), shrinks and is gone after
// `life` seconds of game time.
class MuzzleFlash : public Component {
public:
    float life = 0.08f;

    void Start() override;
    void Update() override;

private:
    float age_ = 0.f;
    float size_ = 1.f;
};

}  // namespace rf
