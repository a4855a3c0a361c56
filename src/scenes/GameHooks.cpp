/*
 * Stores the addresses of four static functions in hook pointers, so that the ads, progress and
 * level code can call menus, enemies and forms without including them.
 */
#include "scenes/GameHooks.h"

#include "ads/RewardMenuHooks.h"
#include "enemies/FallenEnemy.h"
#include "forms/TransformationView.h"
#include "level/LevelHooks.h"
#include "menus/MenuCoinDisplay.h"
#include "progress/ProgressHooks.h"

namespace rf {

void InstallGameHooks() {
    RewardMenuHooks::showCoinGrant = &MenuCoinDisplay::ShowCoinGrant;
    ProgressHooks::refreshMenuCoins = &MenuCoinDisplay::RefreshCoinLabels;
    LevelHooks::claimFallenEnemy = &FallenEnemy::Claim;
    LevelHooks::fitTransformationView = &TransformationView::Fit;
}

}  // namespace rf
