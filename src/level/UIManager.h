#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace rf {

class Text;

// The level scene's outcome and dialog controller: keeps the level's points against
// its target, credits every reward to the coin balance, runs the victory sequence and
// opens the win, lose and time-up dialogs, applies the progress rules on a win, serves
// the pause, win and lose dialogs' buttons and switches the level's homing launchers.
//
// Every delay is game time. Each reward at or above the target runs the victory
// sequence again, as in the game (the win adds "LevelPoints" again; the unlock rule
// then finds the counters different). Once the target is reached the victory stands:
// the countdown stops, and a defeat or time-up that comes later opens no lose dialog
// over the victory sequence or the win dialog (each is logged and dropped).
//
// The lose dialog says why the level was lost in `LoseReason`: kTimeUpReason or
// kDestroyedReason.
//
// Advertising requests go through AdRequests; nothing here depends on whether an ad
// was shown.
class UIManager : public Behaviour {
public:
    static inline Ref<UIManager> instance;

    // Homing-missile launchers; each carries a HomingLauncher.
    std::vector<Ref<GameObject>> missile;
    Ref<GameObject> PauseDialouge, LoadingDialouge, WinDialouge, LoseDialouge;
    // The win dialog's next-level button.
    Ref<GameObject> Next;
    int currentPoints = 0;
    Ref<Text> gainedPTS, freemodePTS, totalPTS;
    AsyncOperation asyncOperation;
    int mode = 0;
    bool iscomplete = false;
    Ref<Text> totalcoins;
    Ref<GameObject> levelcompletehurdle;
    std::vector<Ref<GameObject>> hidecanvas;
    Ref<GameObject> celebration;
    // The countdown's own object; free mode hides it, so no time-up happens there.
    Ref<GameObject> timer;
    // The lose dialog's line under its title.
    Ref<Text> LoseReason;
    // Set the moment the level's target is reached; never cleared in the level.
    bool victoryDeclared = false;

    static constexpr const char* kTimeUpReason = "TIME IS UP";
    static constexpr const char* kDestroyedReason = "YOUR ROBOT WAS DESTROYED";

    void Awake() override;
    void Start() override;
    void Update() override;

    // Reward from an enemy that is replaced: a voice-over 1 s later, one ground spawn,
    // the coins and points, and the victory when the target is reached. `spawnvalue`
    // is not used.
    void AddToReward(int enemyPoints, int spawnvalue);
    // Reward only: coins and points, and the victory when the target is reached.
    void AddToReward(int enemyPoints);
    void ShowLevelPoints();
    void MissileLaunch(bool launch);
    void LoseDelay();
    void timeover();
    void Pause();
    void Resume();
    void OnApplicationPause(bool paused) override;
    void Restart();
    void Menu();
    void NextLevel();
    void PlayerVictory();
    void hide();
    void WinDelay();
    void VoiceOverSOunds();
    void WinAnimationDelay();
    void LoseTimeDelay();
    void GameOverUI(bool result);
    void UnlockLevel();
    // Shows the loading screen and loads the named scene asynchronously.
    Routine Loading(std::string sceneName);
    // The replacement routine: after 7 s of game time, when fewer enemy robots are alive
    // than the game manager keeps active, one single replacement spawn.
    void SpawnEnemy(int value);

    const OpTable* Operations() const override;

private:
    // The pause without its advertising request.
    void PauseGame();

    Routine ReplacementRoutine(int value);
    void ReachTarget(bool hidePanels);
    // True (with a log line) when a loss named `what` comes after the victory.
    bool AfterVictory(const char* what) const;
};

}  // namespace rf
