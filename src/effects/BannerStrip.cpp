/*
 * Each update makes the strip active if any banner is shown, calling SetActive only on a change.
 */
#include "effects/BannerStrip.h"

#include "platform/ads/NexadSdk.h"
#include "platform/core/GameObject.h"

namespace rf {

void BannerStrip::Update() {
    GameObject* shown = strip.Get();
    if (!shown) return;
    const bool banner = !nexad::BannerView::Shown().empty();
    if (shown->activeSelf() != banner) shown->SetActive(banner);
}

}  // namespace rf
