/*
 * Forwards the coin label refresh to the function handed in.
 */
#include "progress/ProgressHooks.h"

namespace rf {

std::function<void()> ProgressHooks::refreshMenuCoins;

void ProgressHooks::RefreshMenuCoins() {
    if (refreshMenuCoins) refreshMenuCoins();
}

}  // namespace rf
