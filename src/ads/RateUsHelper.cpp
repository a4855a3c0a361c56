/*
 * Turns a star rating into lit stars, a thank-you text and, for a high rating, a visit to the
 * store page. RateUs drives that flow and uses FillStart for the stars; Operations offers RateUs
 * and MoreApps by name.
 */
#include "ads/RateUsHelper.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SaveKeys.h"

#include <algorithm>

namespace rf {
namespace {

constexpr int kStarsThatRate = 3;  // more than this sends the player to the store

}  // namespace

std::string RateUsHelper::StorePage() const {
    return rf::StorePage(applicationIdentifier);
}

void RateUsHelper::RateUs(int starts) {
    if (infoText) {
        infoText->color = glm::vec4(0.f, 1.f, 0.f, 1.f);
        infoText->SetText("Thank You For Your Co-Operation");
    }
    // Ratings count from 1 and stars from 0: a rating of 4 passes 3 and lights indices 0 to 3.
    FillStart(starts - 1);
    if (starts > kStarsThatRate) {
        Device::OpenURL(StorePage());
        Engine::Current().store().SetInt(keys::kRateUs, 1);
    }
    gameObject().SetActive(false);
}

void RateUsHelper::FillStart(int lenght) {
    Log::Info("{}", lenght);
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and the loop does
    // not run; in size_t the subtraction would wrap around.
    const int last = std::min(lenght, static_cast<int>(startButtons.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        Button* star = startButtons[static_cast<size_t>(i)].Get();
        if (!star) continue;
        if (Image* image = star->GetComponent<Image>()) image->sprite = rateUsGoldStarts;
    }
}

void RateUsHelper::MoreApps(std::string url) { Device::OpenURL(url); }

const OpTable* RateUsHelper::Operations() const {
    static const OpTable table = OpTable::For<RateUsHelper>()
                                     .Add("RateUs", &RateUsHelper::RateUs)
                                     .Add("MoreApps", &RateUsHelper::MoreApps);
    return &table;
}

}  // namespace rf
