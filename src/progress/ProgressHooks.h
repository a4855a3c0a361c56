#pragma once

#include <functional>

namespace rf {

// Code of the layers above progress that a progress screen calls: the menu's coin
// labels, refreshed after a daily reward is paid. Handed in by scenes/GameHooks.cpp;
// unset, nothing beyond the reward window is refreshed.
class ProgressHooks {
public:
    static std::function<void()> refreshMenuCoins;

    static void RefreshMenuCoins();
};

}  // namespace rf
