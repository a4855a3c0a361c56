/*
 * Draws one day of the reward list. The window fills in the day and the reward and calls
 * Initialize for the texts and the picture, then sets `state` and calls Refresh after each
 * availability check to recolour the background.
 */
#include "progress/DailyRewardUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace rf {
namespace {

constexpr int kLastDay = 7;

void Tint(const Ref<Image>& image, glm::vec4 color) {
    if (Present(static_cast<bool>(image), "DailyRewardUI.imageRewardBackground")) image->color = color;
}

}  // namespace

void DailyRewardUI::Awake() {
    // The background's unclaimed tint is taken from the reward picture's colour; without a picture
    // the default white stays.
    if (imageReward) colorUnclaimed = imageReward->color;
}

void DailyRewardUI::OnEnable() {
    if (day == kLastDay && imgset) imgset->SetLocalPosition({0.f, -100.f, 0.f});
}

void DailyRewardUI::Initialize() {
    SetLabel(textDay, fmt::format("Day {}", day), "DailyRewardUI.textDay");
    std::string amount = reward.unit;
    // An amount of 500 with the unit "Coins" gives "500", or "500 Coins" with showRewardName.
    if (reward.reward >= 1) {
        amount = std::to_string(reward.reward);
        if (showRewardName) amount += " " + reward.unit;
    }
    SetLabel(textReward, amount, "DailyRewardUI.textReward");
    if (imageReward) imageReward->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    switch (state) {
        case DailyRewardState::UNCLAIMED_AVAILABLE: Tint(imageRewardBackground, colorClaim); break;
        case DailyRewardState::CLAIMED:
            Tint(imageRewardBackground, colorClaim);
            SetShown(claimed, true, "DailyRewardUI.claimed");
            break;
        case DailyRewardState::UNCLAIMED_UNAVAILABLE: Tint(imageRewardBackground, colorUnclaimed); break;
    }
}

}  // namespace rf
