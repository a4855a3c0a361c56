#include "ads/RewardMenuHooks.h"

#include "menus/MianmenuUimanager.h"
#include "menus/VehicleSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rf {

void ShowCoinGrantInMenu() {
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

}  // namespace rf
