/*
 * Reads the play mode from the store on waking and, in free mode, replaces the level's time and
 * target. Awake has to run before OnEnable, which tests the mode read there to decide whether the
 * message is typed.
 */
#include "level/LevelStats.h"

#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ShowHide.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"

namespace rf {

void LevelStats::Awake() {
    mode = Engine::Current().store().GetInt(keys::kMode, 0);
    // Outside free mode the time and target stay as set on the level.
    if (mode != kFreeMode) return;
    if (Present(static_cast<bool>(GameManager::instance), "the game manager"))
        GameManager::instance->ActivateObjectiveBox(freemode);
    time = 360.f;
    pointsToWin = 100000;
    // The countdown's own object: free mode has no time-up.
    if (Present(static_cast<bool>(UIManager::instance), "the level UI"))
        SetShown(UIManager::instance->timer, false, "UIManager.timer");
}

void LevelStats::OnEnable() {
    if (showtext && mode != kFreeMode && Present(static_cast<bool>(GameManager::instance), "the game manager"))
        GameManager::instance->ActivateObjectiveBox(message);
}

}  // namespace rf
