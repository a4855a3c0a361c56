#include "scenes/MenuReport.h"

#include "menus/MianmenuUimanager.h"
#include "platform/core/Engine.h"
#include "platform/packages/racing/RaceController.h"
#include "progress/ProgressRules.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/LevelReport.h"

#include <nlohmann/json.hpp>

namespace rf {

nlohmann::json MenuReport() {
    if (!MianmenuUimanager::instance) return nlohmann::json::object();
    const KeyValueStore& store = Engine::Current().store();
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

nlohmann::json HighwayReport() {
    RaceController* race = RaceController::instance.Get();
    if (!race) return nlohmann::json::object();
    const char* state = race->state == RaceController::State::Racing    ? "racing"
                        : race->state == RaceController::State::Crashed ? "crashed"
                                                                        : "finished";
    return {{"race", state}, {"race_score", race->score}, {"coins", playerPreferenceManagerScript::Golds()}};
}

nlohmann::json SceneReport() {
    nlohmann::json report = LevelReport();
    report.update(MenuReport());
    report.update(HighwayReport());
    return report;
}

}  // namespace rf
