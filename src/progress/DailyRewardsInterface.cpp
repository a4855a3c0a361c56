/*
 * Runs the reward window on top of DailyRewards. OnEnable subscribes to its notifications, Start
 * builds one entry per day and wires the buttons, and Update moves the clock and watches the
 * countdown. UpdateUI turns the result of the availability check into entry states and button
 * visibility, while readyToClaim tells whether a due day is already on show, which halts the
 * countdown. A click on the claim button goes to DailyRewards::ClaimPrize, which calls back into
 * OnClaimPrize for the payout and the message.
 */
#include "progress/DailyRewardsInterface.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "progress/DailyRewardUI.h"
#include "progress/DailyRewards.h"
#include "progress/ProgressHooks.h"
#include "progress/playerPreferenceManagerScript.h"

#include <fmt/format.h>

namespace rf {
namespace {

constexpr int kCoinTable[] = {300, 500, 1000, 1500, 2000, 2500, 3000};
constexpr int kLastDay = 7;
constexpr float kOpenDelay = 0.5f;

// The listener keeps a Ref and looks the window up at each click, so it does nothing when the
// lookup yields null.
template <typename F>
void Wire(const Ref<Button>& button, DailyRewardsInterface& window, F op) {
    if (!button) return;  // the testing buttons are optional
    button->AddListener([ref = Ref<DailyRewardsInterface>(&window), op] {
        if (DailyRewardsInterface* live = ref.Get()) (live->*op)();
    });
}

void ShowButton(const Ref<Button>& button, bool shown, std::string_view field) {
    SetShown(button.Get(), shown, field);
}

}  // namespace

int DailyRewardsInterface::CoinsForDay(int day) {
    if (day < 1 || day > static_cast<int>(std::size(kCoinTable))) return 0;
    return kCoinTable[day - 1];
}

void DailyRewardsInterface::Awake() {
    SetShown(canvas, false, "DailyRewardsInterface.canvas");
    dailyRewards = GetComponent<DailyRewards>();
}

// Both listeners capture a bare `this`, so their ids are kept for OnDisable to take them off
// again. Without that, a notification would call into a disabled or destroyed window.
void DailyRewardsInterface::OnEnable() {
    if (!dailyRewards) return;
    initializeId_ = dailyRewards->onInitialize.Subscribe(
        [this](bool error, std::string message) { OnInitialize(error, message); });
    claimId_ = dailyRewards->onClaimPrize.Subscribe([this](int day) { OnClaimPrize(day); });
}

void DailyRewardsInterface::OnDisable() {
    if (!dailyRewards) return;
    dailyRewards->onInitialize.Unsubscribe(initializeId_);
    dailyRewards->onClaimPrize.Unsubscribe(claimId_);
}

void DailyRewardsInterface::Start() {
    if (!Present(static_cast<bool>(dailyRewards), "DailyRewardsInterface.dailyRewards")) return;
    if (!dailyRewards->IsRegistered()) return;  // a copy on its way out
    InitializeDailyRewardsUI();
    if (panelDebug) panelDebug->SetActive(isDebug);
    ShowButton(buttonClose, false, "DailyRewardsInterface.buttonClose");
    Wire(buttonClaim, *this, &DailyRewardsInterface::OnClaimClick);
    Wire(buttonCloseReward, *this, &DailyRewardsInterface::OnCloseRewardClick);
    Wire(buttonClose, *this, &DailyRewardsInterface::OnCloseClick);
    Wire(buttonCloseWindow, *this, &DailyRewardsInterface::OnCloseClick);
    Wire(buttonAdvanceDay, *this, &DailyRewardsInterface::OnAdvanceDayClick);
    Wire(buttonAdvanceHour, *this, &DailyRewardsInterface::OnAdvanceHourClick);
    Wire(buttonReset, *this, &DailyRewardsInterface::OnResetClick);
    Wire(buttonReloadScene, *this, &DailyRewardsInterface::OnReloadSceneClick);
    // The rules object starts first and raised its initialization before these entries
    // existed: that refresh drew no day and its close button was hidden just now.
    if (dailyRewards->isInitialized) UpdateUI();
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
    const int days = static_cast<int>(dailyRewards->rewards.size());
    for (int day = 1; day <= days; ++day) {
        GameObject* entry = Instantiate(dailyRewardPrefab, dailyRewardsGroup.Get());
        DailyRewardUI* ui = entry ? entry->GetComponent<DailyRewardUI>() : nullptr;
        if (!Present(ui != nullptr, "DailyRewardsInterface.dailyRewardPrefab")) return;
        entry->transform().SetLocalScale(day == kLastDay ? glm::vec3(1.f, 1.f, 0.f)
                                                         : glm::vec3(0.6f));
        ui->day = day;
        ui->reward = dailyRewards->GetReward(day);
        ui->Initialize();
        dailyRewardsUI.push_back(ui);
    }
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& message) {
    if (error) {
        Log::Warning("daily rewards: {}", message);
        return;
    }
    // Decided now but applied by ShowCanvas half a second later. With keepOpen the window opens
    // even when nothing is due; the error return above leaves it hidden.
    value = dailyRewards->availableReward > 0 || dailyRewards->keepOpen;
    UpdateUI();
    Invoke(&DailyRewardsInterface::ShowCanvas, kOpenDelay);
    CheckTimeDifference();
}

void DailyRewardsInterface::ShowCanvas() { SetShown(canvas, value, "DailyRewardsInterface.canvas"); }

void DailyRewardsInterface::Update() {
    if (!dailyRewards || !dailyRewards->IsRegistered()) return;
    dailyRewards->TickTime();
    CheckTimeDifference();
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim || !dailyRewards->isInitialized) return;
    const DailyRewards::Span left = dailyRewards->GetTimeDifference();
    // Zero falls exactly at 24 hours, the same point at which CheckRewards counts one full day, so
    // the redraw finds the new day due.
    if (left.count() <= 0.0) {
        readyToClaim = true;
        UpdateUI();
        return;
    }
    SetLabel(textTimeDue,
             fmt::format("Come back in {} for your next reward",
                         DailyRewardsCore::GetFormattedTime(left)),
             "DailyRewardsInterface.textTimeDue");
}

void DailyRewardsInterface::UpdateUI() {
    dailyRewards->CheckRewards();
    bool available = false;
    using State = DailyRewardUI::DailyRewardState;
    for (const Ref<DailyRewardUI>& ref : dailyRewardsUI) {
        DailyRewardUI* entry = ref.Get();
        if (!entry) continue;
        // With day 3 claimed and day 4 due, days 1 to 3 become claimed, 4 available and 5 onward
        // unavailable. An availableReward of 0 matches no entry, as days start at 1.
        if (entry->day == dailyRewards->availableReward) {
            entry->state = State::UNCLAIMED_AVAILABLE;
            available = true;
        } else if (entry->day <= dailyRewards->lastReward) {
            entry->state = State::CLAIMED;
        } else {
            entry->state = State::UNCLAIMED_UNAVAILABLE;
        }
        entry->Refresh();
    }
    ShowButton(buttonClaim, available, "DailyRewardsInterface.buttonClaim");
    ShowButton(buttonClose, !available, "DailyRewardsInterface.buttonClose");
    if (available)
        SetLabel(textTimeDue, "CLAIM YOUR REWARD NOW!", "DailyRewardsInterface.textTimeDue");
    // When nothing is due this is false, which lets CheckTimeDifference write the countdown over
    // the claim text.
    readyToClaim = available;
}

void DailyRewardsInterface::OnClaimClick() {
    dailyRewards->ClaimPrize();
    // OnClaimPrize has already run by the time ClaimPrize returns; clearing the flag lets the
    // countdown start again.
    readyToClaim = false;
}

// Runs inside ClaimPrize before the claim is stored, so calling UpdateUI from here would still
// find this day due.
void DailyRewardsInterface::OnClaimPrize(int day) {
    SetShown(panelReward, true, "DailyRewardsInterface.panelReward");
    // The payout comes from kCoinTable by day. The reward's own number feeds only the texts, so
    // the two have to be kept in step by hand.
    playerPreferenceManagerScript::AddGolds(CoinsForDay(day));
    // Every coin label of the menu, so none shows the balance before the claim.
    ProgressHooks::RefreshMenuCoins();
    const DailyRewards::Reward reward = dailyRewards->GetReward(day);
    if (imageReward) imageReward->sprite = reward.sprite;
    const std::string text = reward.reward >= 1
                                 ? fmt::format("You got {} {}!", reward.reward, reward.unit)
                                 : fmt::format("You got {}!", reward.unit);
    SetLabel(textReward, text, "DailyRewardsInterface.textReward");
}

void DailyRewardsInterface::OnCloseRewardClick() {
    SetShown(panelReward, false, "DailyRewardsInterface.panelReward");
    SetShown(canvas, dailyRewards->keepOpen, "DailyRewardsInterface.canvas");
}

void DailyRewardsInterface::OnCloseClick() { SetShown(canvas, false, "DailyRewardsInterface.canvas"); }

void DailyRewardsInterface::OnAdvanceDayClick() {
    // The offset stays in memory until a claim stores it. Right after a claim of day 2, one click
    // makes day 3 due; a second click without claiming reaches 48 hours and restarts the ladder at
    // day 1.
    dailyRewards->debugTime += std::chrono::hours(24);
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    dailyRewards->debugTime += std::chrono::hours(1);
    UpdateUI();
}

void DailyRewardsInterface::OnResetClick() {
    dailyRewards->Reset();
    // Reset leaves lastRewardTime far in the past, so with the flag down the next Update sees the
    // countdown expired and redraws from the emptied record.
    readyToClaim = false;
}

void DailyRewardsInterface::OnReloadSceneClick() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

}  // namespace rf
