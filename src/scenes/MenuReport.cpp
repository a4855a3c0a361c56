/*
 * Gathers the state of the scene in play as JSON, reading the coins and the stored unlock counters
 * without changing them.
 */
#include "scenes/MenuReport.h"

#include "menus/MianmenuUimanager.h"
#include "platform/core/Engine.h"
#include "progress/ProgressRules.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/LevelReport.h"

#include <nlohmann/json.hpp>

namespace rf {

nlohmann::json MenuReport() {
    if (!MianmenuUimanager::instance) return nlohmann::json::object();
    const KeyValueStore& store = Engine::Current().store();
    // A counter of 0 reports 1, because the first level is playable before anything is unlocked.
    auto playable = [&](int mode) { return static_cast<long long>(ReadUnlockCounter(store, mode)) + 1; };
    return {
        {"coins", playerPreferenceManagerScript::Golds()},
        {"unlocked_levels",
         {{"classic", playable(kClassicMode)},
          {"tank", playable(kTankMode)},
          {"air", playable(kAirMode)},
          {"advanced", playable(kAdvancedMode)}}},
    };
}

nlohmann::json SceneReport() {
    nlohmann::json report = LevelReport();
    // Merging an empty menu report changes nothing; a key present in both reports would take the
    // menu's value.
    report.update(MenuReport());
    return report;
}

}  // namespace rf
