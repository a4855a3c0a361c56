/*
 * Puts the level number on the win dialog at once, then shows the badge two seconds later and
 * starts the count to the following number. OnEnable stores the number from which the delayed
 * showLevelUp counts.
 */
#include "level/LevelUp.h"

#include "level/CounnterEffect.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"

#include <string>

namespace rf {

void LevelUp::OnEnable() {
    Invoke(&LevelUp::showLevelUp, 2.f);
    // With levelNo 4 the label reads 5, and the later count is started towards 6.
    if (GameManager::instance) levelno = GameManager::instance->levelNo + 1;
    else LogOnce("LevelUp: no game manager, the level number stays " + std::to_string(levelno));
    SetLabel(leveluptext, std::to_string(levelno), "LevelUp.leveluptext");
}

void LevelUp::showLevelUp() {
    SetShown(levelup, true, "LevelUp.levelup");
    if (!Present(static_cast<bool>(leveluptext), "LevelUp.leveluptext")) return;
    if (auto* counter = leveluptext->GetComponent<CounnterEffect>())
        counter->StartCounnterEffect(levelno + 1);
    else LogOnce("LevelUp: the level number has no CounnterEffect");
    // The count's next step, a frame later, shows its own value over this.
    leveluptext->SetText(std::to_string(levelno));
}

const OpTable* LevelUp::Operations() const {
    // Built on the first call, then shared by the instances.
    static const OpTable table = OpTable::For<LevelUp>().Add("showLevelUp", &LevelUp::showLevelUp);
    return &table;
}

}  // namespace rf
