#pragma once

#include "platform/core/Component.h"

namespace rf {

class GameManager;
class Image;

// The red tint of a hit: it flashes at `peak` opacity when shown and whenever the
// player's health drops again, and fades out over `fade` seconds, so the screen is
// tinted only briefly however long the level keeps the overlay up.
class DamageFlash : public Component {
public:
    float peak = 0.35f;
    float fade = 0.35f;

    void OnEnable() override;
    void Update() override;

private:
    float Health() const;

    Ref<Image> image_;
    float age_ = 0.f;
    float health_ = 0.f;
};

}  // namespace rf
