#pragma once

namespace rf {

// The menu's answers to a coin grant from a rewarded video and to a daily reward,
// handed to the lower layers as hooks (scenes/GameHooks.cpp). Each part of the menu
// that is not live is passed over.
class MenuCoinDisplay {
public:
    // The vehicle selection's coin labels and the main menu's congratulations panel.
    static void ShowCoinGrant();
    // The vehicle and tree selections' coin labels.
    static void RefreshCoinLabels();
};

}  // namespace rf
