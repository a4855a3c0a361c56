/*
 * Drives a selection panel in which one index, vIndex, decides what is shown, priced and stored.
 * Arrows and direct buttons hide the previews, move vIndex and store it through ShowItem;
 * FixedUpdate then shows the matching preview and lock label, so the handlers need not show
 * either. Buying takes two steps: "unlock" compares balance and price and opens one of two
 * dialogues, then "yes" writes the purchase key and takes the coins. Purchases and the choice live
 * in the key-value store, the balance in playerPreferenceManagerScript.
 */
#include "menus/ItemSelection.h"

#include "menus/MenuSound.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "progress/playerPreferenceManagerScript.h"

#include <fmt/format.h>

namespace rf {
namespace {

constexpr float kHideDelay = 1.f;

KeyValueStore& Store() { return Engine::Current().store(); }

}  // namespace

int ItemSelection::PriceOf(int index) const {
    // With prices {0, 500, 900}, index 1 gives 500, while 0, -1 and 3 give 0. Callers take 0 as
    // nothing to buy, so no outside index reaches the vector.
    if (index <= 0 || index >= static_cast<int>(family_.prices.size())) return 0;
    return family_.prices[static_cast<size_t>(index)];
}

bool ItemSelection::IsUnlocked(int index) const {
    return index == 0 || Store().GetInt(family_.purchaseKey(index), 0) != 0;
}

void ItemSelection::Click() { PlayMenuClick(*this, ClickSound, family_.name); }

void ItemSelection::Start() {
    ShowMaterial();
    SetShown(NextBtn, true, "ItemSelection.NextBtn");
    UpdateCoins();
    Store().SetInt(family_.selectionKey, 0);
    ShowPowers();
    // The delayed call hides every preview once; the next FixedUpdate brings back the one at
    // vIndex.
    Invoke(&ItemSelection::Waitt, kHideDelay);
}

void ItemSelection::Waitt() { HideVehicles(); }

void ItemSelection::FixedUpdate() {
    ShowMaterial();
    if (Ref<GameObject>* preview = ElementAt(vehicles, vIndex, "ItemSelection.vehicles"))
        SetShown(*preview, true, "ItemSelection.vehicles entry");
    // Item 0 has no purchase step, so the buy button and both dialogues are taken down on every
    // step while it is chosen.
    if (vIndex == 0) UnLockVehicles();
    // The purchase key holds 1 once bought; any other value keeps the lock label up.
    if (vIndex != 0 && Store().GetInt(family_.purchaseKey(vIndex), 0) != 1) {
        HideLockLabels();
        // Labels start at item 1, so item 3 uses entry 2. All labels are hidden first, so the
        // previous item's label does not linger.
        if (Ref<GameObject>* label = ElementAt(UnlockLable, vIndex - 1, "ItemSelection.UnlockLable"))
            SetShown(*label, true, "ItemSelection.UnlockLable entry");
    } else {
        HideLockLabels();
    }
}

void ItemSelection::HideLockLabels() {
    for (const Ref<GameObject>& label : UnlockLable) SetShown(label, false, "ItemSelection.UnlockLable entry");
}

// Exactly one of the two buttons is asked to show: buy for a locked item, next for an unlocked
// one.
void ItemSelection::ShowItem() {
    const bool unlocked = IsUnlocked(vIndex);
    SetShown(unlockBtns, !unlocked, "ItemSelection.unlockBtns");
    SetShown(NextBtn, unlocked, "ItemSelection.NextBtn");
    Store().SetInt(family_.selectionKey, vIndex);
}

void ItemSelection::RobotSelection(int index) {
    // The limit is the number of previews, not arrowItems, so a direct button may reach an item
    // that the arrows skip.
    if (index < 0 || index >= static_cast<int>(vehicles.size())) {
        Log::Warning("{}.RobotSelection: no item {} (there are {})", family_.name, index,
                     vehicles.size());
        return;
    }
    Click();
    vIndex = index;
    HideVehicles();
    ShowPowers();
    ShowItem();
}

void ItemSelection::ButtonClick(std::string btnName) {
    if (btnName == "left" || btnName == "right") {
        HideVehicles();
        Click();
        vIndex += btnName == "left" ? -1 : 1;
        // With arrowItems at 4, left from 0 gives -1 and wraps to 3, and right from 3 gives 4 and
        // wraps to 0.
        if (vIndex < 0) vIndex = family_.arrowItems - 1;
        if (vIndex >= family_.arrowItems) vIndex = 0;
        ShowPowers();
        ShowItem();
    } else if (btnName == "unlock") {
        Click();
        UnlockLevelCheck();
    } else if (btnName == "yes") {
        Click();
        HideLockLabels();
        // Despite the similar names, UnLockVehicles only hides the buy button and dialogues, while
        // UnlockedVehicles records the purchase. The balance is compared earlier, in
        // UnlockLevelCheck.
        UnLockVehicles();
        UnlockedVehicles();
        DecreaseCoin();
        SetShown(NextBtn, true, "ItemSelection.NextBtn");
        SetShown(unlockDialogue, false, "ItemSelection.unlockDialogue");
    } else if (btnName == "no") {
        Click();
        SetShown(NoUnlockLevelDialogue, false, "ItemSelection.NoUnlockLevelDialogue");
        SetShown(unlockDialogue, false, "ItemSelection.unlockDialogue");
    }
}

void ItemSelection::UpdateCoins() {
    totalGOld = playerPreferenceManagerScript::Golds();
    // " 500": a space, then the balance.
    const std::string text = fmt::format(" {}", totalGOld);
    for (const Ref<Text>& label : Coin) SetLabel(label, text, "ItemSelection.Coin entry");
}

void ItemSelection::DecreaseCoin() {
    const int price = PriceOf(vIndex);
    // Without a price neither the balance nor the labels are touched.
    if (price == 0) return;
    playerPreferenceManagerScript::AddGolds(-price);
    UpdateCoins();
}

void ItemSelection::UnlockLevelCheck() {
    totalGOld = playerPreferenceManagerScript::Golds();
    const int price = PriceOf(vIndex);
    if (price == 0) return;
    // A balance equal to the price is enough: 500 coins buy an item at 500. One dialogue is shown
    // and the other hidden, so an earlier answer is cleared.
    const bool enough = totalGOld >= price;
    SetShown(NoUnlockLevelDialogue, !enough, "ItemSelection.NoUnlockLevelDialogue");
    SetShown(unlockDialogue, enough, "ItemSelection.unlockDialogue");
}

void ItemSelection::UnlockedVehicles() {
    if (vIndex == 0) return;  // item 0 is never bought and has no key
    Store().SetInt(family_.purchaseKey(vIndex), 1);
}

void ItemSelection::UnLockVehicles() {
    SetShown(unlockBtns, false, "ItemSelection.unlockBtns");
    SetShown(NoUnlockLevelDialogue, false, "ItemSelection.NoUnlockLevelDialogue");
    SetShown(unlockDialogue, false, "ItemSelection.unlockDialogue");
}

void ItemSelection::HideVehicles() {
    for (const Ref<GameObject>& preview : vehicles) SetShown(preview, false, "ItemSelection.vehicles entry");
}

const OpTable* ItemSelection::Operations() const {
    static const OpTable table = OpTable::For<ItemSelection>()
                                     .Add("ButtonClick", &ItemSelection::ButtonClick)
                                     .Add("RobotSelection", &ItemSelection::RobotSelection)
                                     .Add("UpdateCoins", &ItemSelection::UpdateCoins)
                                     .Add("DecreaseCoin", &ItemSelection::DecreaseCoin)
                                     .Add("UnlockLevelCheck", &ItemSelection::UnlockLevelCheck)
                                     .Add("UnlockedVehicles", &ItemSelection::UnlockedVehicles)
                                     .Add("UnLockVehicles", &ItemSelection::UnLockVehicles)
                                     .Add("HideVehicles", &ItemSelection::HideVehicles)
                                     .Add("Waitt", &ItemSelection::Waitt);
    return &table;
}

}  // namespace rf
