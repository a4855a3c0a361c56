#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace rf {

class Button;
class DailyRewardUI;
class DailyRewards;
class Image;
class ScrollRect;
class Text;

// The daily reward window, on the object of its DailyRewards: the list of days with
// their state, the claim button while a day is due, otherwise the time left until the
// next one, the reward message after a claim, and the testing buttons (shown only
// with `isDebug`). A claim pays the coin table below into the coin balance and
// refreshes the robot panel's coin labels when that panel is in the scene.
//
// Coins of a claim, by day: 1 → 300, 2 → 500, 3 → 1000, 4 → 1500, 5 → 2000,
// 6 → 2500, 7 → 3000; any other day pays nothing.
class DailyRewardsInterface : public Behaviour {
public:
    Ref<GameObject> canvas;
    Prefab dailyRewardPrefab;  // its root carries a DailyRewardUI
    bool isDebug = false;
    Ref<GameObject> panelDebug;
    Ref<Button> buttonAdvanceDay, buttonAdvanceHour, buttonReset, buttonReloadScene;
    Ref<Button> buttonClaim, buttonClose, buttonCloseWindow, buttonCloseReward;
    Ref<GameObject> panelReward;
    Ref<Text> textReward;
    Ref<Image> imageReward;
    Ref<Text> textTimeDue;
    Ref<Transform> dailyRewardsGroup;
    Ref<ScrollRect> scrollRect;
    bool readyToClaim = false;
    std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
    Ref<DailyRewards> dailyRewards;
    bool value = false;  // whether the window opens after initialization

    static int CoinsForDay(int day);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnClaimClick();
    void OnCloseRewardClick();
    void OnCloseClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void OnResetClick();
    void OnReloadSceneClick();

    // Runs the availability check and redraws every entry and the buttons.
    void UpdateUI();
    // The window's canvas, shown or hidden after initialization by `value`.
    void ShowCanvas();

private:
    void InitializeDailyRewardsUI();
    void CheckTimeDifference();
    void OnInitialize(bool error, const std::string& message);
    void OnClaimPrize(int day);

    int initializeId_ = 0;
    int claimId_ = 0;
};

}  // namespace rf
