#include "scenes/LevelReport.h"

#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "progress/playerPreferenceManagerScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool IsOpen(const Ref<GameObject>& dialog) { return dialog && dialog->activeInHierarchy(); }

int Target(const GameManager& manager) {
    return manager.levelStats ? manager.levelStats->pointsToWin : 0;
}

}  // namespace

std::string LevelOutcome() {
    GameManager* manager = GameManager::instance.Get();
    UIManager* ui = UIManager::instance.Get();
    if (!manager || !ui) return {};
    if (IsOpen(ui->WinDialouge)) return "won";
    if (IsOpen(ui->LoseDialouge)) {
        // A death is the defeat even when the countdown also ran out before its dialog.
        if (manager->gameOver) return "lost";
        return TimerUI::instance && TimerUI::instance->addd != 0 ? "time-up" : "lost";
    }
    if (IsOpen(ui->PauseDialouge)) return "paused";
    const int target = Target(*manager);
    if (target > 0 && ui->currentPoints >= target) return "victory";
    return "playing";
}

nlohmann::json LevelReport() {
    GameManager* manager = GameManager::instance.Get();
    UIManager* ui = UIManager::instance.Get();
    if (!manager || !ui) return nlohmann::json::object();
    nlohmann::json report = {
        {"mode", manager->mode},
        {"level", static_cast<long long>(manager->levelNo) + 1},
        {"level_index", manager->levelNo},
        {"points", ui->currentPoints},
        {"target", Target(*manager)},
        {"coins", playerPreferenceManagerScript::Golds()},
        {"health", Rounded(manager->playerHealth, 2)},
        {"enemies_alive", manager->num},
        {"outcome", LevelOutcome()},
    };
    // In free mode the countdown is hidden and its time stands still. The countdown's
    // own value runs below 0 in the frame it ends; the time left does not.
    const double left = TimerUI::instance ? TimerUI::instance->myTime : 0.0;
    report["time_left"] = Rounded(std::max(left, 0.0), 3);
    // The countdown stops when the level is won, so the level's time less the time left
    // is the time the win took, whatever the victory sequence adds after it.
    report["level_time"] = Rounded(manager->targetTime, 3);
    return report;
}

bool LevelHasEnded() {
    const std::string outcome = LevelOutcome();
    return outcome == "won" || outcome == "lost" || outcome == "time-up";
}

}  // namespace rf
