#include "menus/MenuCoinDisplay.h"

#include "menus/MianmenuUimanager.h"
#include "menus/TreeSelection.h"
#include "menus/VehicleSelection.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace rf {

void MenuCoinDisplay::ShowCoinGrant() {
    if (VehicleSelection* selection = VehicleSelection::instance.Get())
        selection->UpdateCoins();
    else
        Log::Info("coins granted: no vehicle selection in this scene to show them");
    MianmenuUimanager* menu = MianmenuUimanager::instance.Get();
    if (GameObject* panel = menu ? menu->congratsPanel.Get() : nullptr)
        panel->SetActive(true);
    else
        Log::Info("coins granted: no congratulations panel in this scene");
}

void MenuCoinDisplay::RefreshCoinLabels() {
    if (VehicleSelection* robots = VehicleSelection::instance.Get()) robots->UpdateCoins();
    // The tree panel's labels too, so no label of the menu shows the balance before
    // the claim.
    if (TreeSelection* trees = TreeSelection::instance.Get()) trees->UpdateCoins();
}

}  // namespace rf
