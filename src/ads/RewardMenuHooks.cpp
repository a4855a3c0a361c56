#include "ads/RewardMenuHooks.h"

#include "platform/core/Log.h"

namespace rf {

void ShowCoinGrantInMenu() { Log::Info("rewarded video: coins granted"); }

}  // namespace rf
