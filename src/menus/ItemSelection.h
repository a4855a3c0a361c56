#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace rf {

class Text;

// What makes the robot panel and the tree panel differ: the data of one family.
struct SelectionFamily {
    const char* name;               // for log lines
    std::string_view selectionKey;  // "VehicleIndex" or "TreeIndex"
    std::string (*purchaseKey)(int index);
    int arrowItems;           // the arrows wrap through items 0 .. arrowItems - 1
    std::vector<int> prices;  // by item index; 0 (or no entry) means no price
};

// The robot and tree-form selection panels, one family (VehicleSelection and
// TreeSelection differ only in their SelectionFamily and the robot panel's powers and
// preview material). The item on show is stored at once under the selection key,
// locked or not; a locked item is bought with coins through the profile store, and
// bought items are remembered under one key each ("v1", "tree3").
//
// Every menu visit starts with item 0 chosen. Item 0 is always unlocked and has no
// price. An item number from a button with no preview behind it is logged and
// changes nothing.
class ItemSelection : public Behaviour {
public:
    Ref<GameObject> left, right;
    std::vector<Ref<GameObject>> vehicles;  // one preview per item index
    Ref<GameObject> unlockBtns, NextBtn;
    std::vector<Ref<GameObject>> UnlockLable;  // entry i - 1 belongs to item i
    Ref<GameObject> unlockDialogue, NoUnlockLevelDialogue;
    std::vector<Ref<Text>> Coin;
    int vIndex = 0;
    int totalGOld = 0;
    AudioClipRef ClickSound;

    void Start() override;
    void FixedUpdate() override;

    // "left", "right", "unlock", "yes", "no"; any other name does nothing.
    void ButtonClick(std::string btnName);
    void RobotSelection(int index);
    void UpdateCoins();
    void DecreaseCoin();
    void UnlockLevelCheck();
    void UnlockedVehicles();
    void UnLockVehicles();
    void HideVehicles();
    void Waitt();

    // The price of an item; 0 for an item without one.
    int PriceOf(int index) const;
    bool IsUnlocked(int index) const;
    const SelectionFamily& family() const { return family_; }

    const OpTable* Operations() const override;

protected:
    explicit ItemSelection(SelectionFamily family) : family_(std::move(family)) {}
    // The robot panel's powers panel and preview material; nothing for trees.
    virtual void ShowPowers() {}
    virtual void ShowMaterial() {}

private:
    void ShowItem();  // the tail shared by the arrows and the direct buttons
    void Click();
    void HideLockLabels();

    SelectionFamily family_;
};

}  // namespace rf
