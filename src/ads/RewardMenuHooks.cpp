/*
 * Passes a coin grant on to the installed callback, or logs it when none is set.
 */
#include "ads/RewardMenuHooks.h"

#include "platform/log/Log.h"

namespace rf {

std::function<void()> RewardMenuHooks::showCoinGrant;

void RewardMenuHooks::ShowCoinGrant() {
    if (showCoinGrant)
        showCoinGrant();
    else
        Log::Info("coins granted: no menu in this game to show them");
}

}  // namespace rf
