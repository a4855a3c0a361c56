#pragma once

#include "platform/core/Component.h"
#include "progress/DailyRewards.h"

#include <glm/glm.hpp>

namespace rf {

class Image;
class Text;

// One day of the reward window's list.
class DailyRewardUI : public Component {
public:
    enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    bool showRewardName = false;
    Ref<Text> textDay, textReward;
    Ref<Image> imageRewardBackground, imageReward;
    glm::vec4 colorClaim{1.f, 0.8f, 0.2f, 1.f};
    glm::vec4 colorUnclaimed{1.f};
    int day = 0;
    DailyRewards::Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    // Shown once the day is claimed; a later redraw never hides it again.
    Ref<GameObject> claimed;
    Ref<Transform> imgset;

    void Awake() override;
    void OnEnable() override;

    void Initialize();
    void Refresh();
};

}  // namespace rf
