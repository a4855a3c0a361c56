/*
 * Chooses which panels to show when enabled, from the current level number and the stored kRateUs
 * value.
 */
#include "level/oneneblecomplete.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ShowHide.h"
#include "progress/SaveKeys.h"

namespace rf {

void oneneblecomplete::OnEnable() {
    if (GameManager::instance) levelno = GameManager::instance->levelNo;
    else LogOnce("oneneblecomplete: no game manager, the level number stays " + std::to_string(levelno));

    if (Engine::Current().store().GetInt(keys::kRateUs, 0) != 0) {
        SetShown(nativead, true, "oneneblecomplete.nativead");
    } else {
        // LevelUp displays levelNo + 1, so these are the levels shown to the player as 3, 6 and
        // 10.
        if (levelno == 2 || levelno == 5 || levelno == 9)
            SetShown(rateus, true, "oneneblecomplete.rateus");
        SetShown(nativead, false, "oneneblecomplete.nativead");
    }
    // Applies whatever the stored value was: level 0 shows the bonus in place of the completion
    // panel.
    if (levelno == 0) {
        SetShown(bonus, true, "oneneblecomplete.bonus");
        SetShown(completepanel, false, "oneneblecomplete.completepanel");
    }
}

}  // namespace rf
