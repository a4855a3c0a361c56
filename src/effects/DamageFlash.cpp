/*
 * Sets an image's alpha from the time since the last hit, found by comparing the player's health
 * with the previous frame's.
 */
#include "effects/DamageFlash.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace rf {

float DamageFlash::Health() const {
    const GameManager* manager = GameManager::instance.Get();
    return manager ? manager->playerHealth : 0.f;
}

void DamageFlash::OnEnable() {
    image_ = GetComponent<Image>();
    age_ = 0.f;
    health_ = Health();
    if (Image* image = image_.Get()) image->color.w = peak;
}

void DamageFlash::Update() {
    Image* image = image_.Get();
    if (!image) return;
    const float health = Health();
    if (health < health_) age_ = 0.f;
    health_ = health;
    age_ += Time::deltaTime();
    // The 0.01 floor avoids dividing by a `fade` of 0. With the defaults, an age of 0.175 s gives
    // half the peak.
    image->color.w = peak * std::clamp(1.f - age_ / std::max(fade, 0.01f), 0.f, 1.f);
}

}  // namespace rf
