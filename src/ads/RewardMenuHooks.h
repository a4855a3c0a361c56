#pragma once

#include <functional>

namespace rf {

// What the menu shows after a coin grant (the vehicle selection's coin labels and the
// main menu's congratulations panel). The menu screens sit above the ads, so they hand
// their code in here (scenes/GameHooks.cpp); with none handed in, a grant says so.
class RewardMenuHooks {
public:
    static std::function<void()> showCoinGrant;

    static void ShowCoinGrant();
};

}  // namespace rf
