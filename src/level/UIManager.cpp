/*
 * Adds up the level's points and turns them into an outcome. A reward updates coins, points and
 * labels, and a total at the target starts a timed chain: ReachTarget, PlayerVictory, then
 * WinDelay, which opens the win dialog through GameOverUI. Losses come in through
 * GameOverUI(false) or timeover, and both first check the victory flag that ReachTarget sets.
 * Pausing and losing stop game time, and the buttons that leave the level start the shared Loading
 * routine.
 */
#include "level/UIManager.h"

#include "ads/AdRequests.h"
#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "level/SoundHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/packages/HomingLauncher.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"
#include "progress/playerPreferenceManagerScript.h"

namespace rf {
namespace {

constexpr float kVoiceOverDelay = 1.f;
constexpr float kVictoryDelay = 1.f;
constexpr float kHideDelay = 1.5f;
constexpr float kWinDialogDelay = 35.f;
constexpr float kReplacementDelay = 7.f;
constexpr const char* kLevelScene = "GamePlay";
constexpr const char* kMenuScene = "MainMenu";

GameManager* Manager() {
    GameManager* manager = GameManager::instance.Get();
    Present(manager != nullptr, "the game manager");
    return manager;
}

// Without a manager or its stats the target reads 0, which a total of zero or more already meets.
int PointsToWin() {
    GameManager* manager = Manager();
    if (!manager || !Present(static_cast<bool>(manager->levelStats), "the level's LevelStats"))
        return 0;
    return manager->levelStats->pointsToWin;
}

}  // namespace

void UIManager::Awake() {
    // Pausing leaves the time scale and the volume at 0, and Restart does not put them back. A
    // level that wakes must therefore reset both, or its game-time delays would stand still.
    Time::SetTimeScale(1.f);
    instance = this;
    AudioListener::SetVolume(1.f);
}

void UIManager::Start() { mode = Engine::Current().store().GetInt(keys::kMode, 0); }

void UIManager::Update() {
    // Repeated each frame, so a cursor hidden or locked elsewhere is free again at the next
    // update.
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::None);
}

void UIManager::AddToReward(int enemyPoints, int /*spawnvalue*/) {
    Invoke(&UIManager::VoiceOverSOunds, kVoiceOverDelay);
    // The spawn comes before the target check, so the reward that wins the level still asks for a
    // replacement enemy.
    if (GameManager* manager = Manager()) manager->SpawnEnemy();
    playerPreferenceManagerScript::AddGolds(enemyPoints);
    currentPoints = AddWrapping(currentPoints, enemyPoints);
    ShowLevelPoints();
    if (currentPoints >= PointsToWin()) ReachTarget(true);
}

void UIManager::AddToReward(int enemyPoints) {
    playerPreferenceManagerScript::AddGolds(enemyPoints);
    currentPoints = AddWrapping(currentPoints, enemyPoints);
    ShowLevelPoints();
    // Here the panels stay up at first; the hide step takes them down 2.5 s later (1 s to
    // PlayerVictory, then 1.5 s).
    if (currentPoints >= PointsToWin()) ReachTarget(false);
}

void UIManager::ReachTarget(bool hidePanels) {
    // Set before the delayed steps, so a defeat in the second before PlayerVictory is already
    // dropped.
    victoryDeclared = true;
    if (hidePanels)
        for (auto& panel : hidecanvas) SetShown(panel, false, "UIManager.hidecanvas entry");
    SetShown(levelcompletehurdle, true, "UIManager.levelcompletehurdle");
    Invoke(&UIManager::PlayerVictory, kVictoryDelay);
}

void UIManager::ShowLevelPoints() {
    SetLabel(gainedPTS, std::to_string(currentPoints), "UIManager.gainedPTS");
    SetLabel(freemodePTS, std::to_string(currentPoints), "UIManager.freemodePTS");
    SetLabel(totalPTS, std::to_string(PointsToWin()), "UIManager.totalPTS");
}

void UIManager::MissileLaunch(bool launch) {
    for (auto& launcherObject : missile) {
        // An empty entry is skipped so that the remaining launchers are still switched.
        if (!Present(static_cast<bool>(launcherObject), "UIManager.missile entry")) continue;
        if (auto* launcher = launcherObject->GetComponent<HomingLauncher>())
            launcher->homing = launch;
        else
            LogOnce("\"" + launcherObject->name + "\" in UIManager.missile has no homing launcher");
    }
}

void UIManager::PlayerVictory() {
    AudioListener::SetVolume(0.f);
    SetShown(celebration, true, "UIManager.celebration");
    Invoke(&UIManager::hide, kHideDelay);
    // Counted from here and not from the hide step, so the win dialog opens 36 s of game time
    // after the target was reached.
    Invoke(&UIManager::WinDelay, kWinDialogDelay);
}

void UIManager::hide() {
    for (auto& panel : hidecanvas) SetShown(panel, false, "UIManager.hidecanvas entry");
}

void UIManager::WinDelay() {
    iscomplete = true;
    GameOverUI(true);
    SetShown(celebration, false, "UIManager.celebration");
}

void UIManager::VoiceOverSOunds() {
    if (Present(static_cast<bool>(SoundHandler::instance), "the voice-over player"))
        SoundHandler::instance->PlayVoiceOverSound();
}

// A win leaves game time running, while a loss stops it. Only the loss branch looks at the victory
// flag.
void UIManager::GameOverUI(bool result) {
    if (result) {
        SetShown(WinDialouge, true, "UIManager.WinDialouge");
        SetLabel(totalcoins, std::to_string(playerPreferenceManagerScript::Golds()),
                 "UIManager.totalcoins");
        GameManager* manager = Manager();
        // Without a manager the win rules are applied as for level 0.
        const int levelNo = manager ? manager->levelNo : 0;
        const WinOutcome outcome =
            ApplyWinRules(Engine::Current().store(), mode, levelNo, currentPoints);
        if (outcome.hideNext) SetShown(Next, false, "UIManager.Next");
        MissileLaunch(false);
    } else {
        // Leaves before the advertising request at the end, so a dropped defeat asks for no
        // advertisement either.
        if (AfterVictory("defeat")) return;
        AudioListener::SetVolume(0.f);
        SetLabel(LoseReason, kDestroyedReason, "UIManager.LoseReason");
        SetShown(LoseDialouge, true, "UIManager.LoseDialouge");
        MissileLaunch(false);
        Time::SetTimeScale(0.f);
    }
    AdRequests::CallNexad_Polyad_Interstitial();
}

void UIManager::UnlockLevel() { ApplyUnlockRule(Engine::Current().store(), mode); }

// Waits for nothing itself; a delay is up to the caller.
void UIManager::LoseDelay() { GameOverUI(false); }

bool UIManager::AfterVictory(const char* what) const {
    if (!victoryDeclared) return false;
    Log::Info("level: {} after the victory; the win stands", what);
    return true;
}

// Does not mute the game: the countdown has already set the volume to 0 when it calls this.
void UIManager::timeover() {
    if (AfterVictory("time-up")) return;
    SetLabel(LoseReason, kTimeUpReason, "UIManager.LoseReason");
    SetShown(LoseDialouge, true, "UIManager.LoseDialouge");
    Time::SetTimeScale(0.f);
}

void UIManager::WinAnimationDelay() { GameOverUI(true); }

void UIManager::LoseTimeDelay() { timeover(); }

void UIManager::Pause() {
    PauseGame();
    AdRequests::CallNexad_Polyad_Interstitial();
}

void UIManager::PauseGame() {
    SetShown(PauseDialouge, true, "UIManager.PauseDialouge");
    Time::SetTimeScale(0.f);
    MissileLaunch(false);
    AudioListener::SetVolume(0.f);
}

// Leaving the game (another window, the home screen) pauses a level in play, as the
// pause button does but without an advertisement the player did not ask for; coming
// back leaves the pause dialog up. A level already stopped (paused, won, lost, timed
// out) stays as it is.
void UIManager::OnApplicationPause(bool paused) {
    // A time scale of 0 covers a paused or lost level. The dialog check below is needed for the
    // win dialog, which opens with game time still running.
    if (!paused || Time::timeScale() == 0.f) return;
    for (const Ref<GameObject>* dialog : {&PauseDialouge, &WinDialouge, &LoseDialouge})
        if (const GameObject* d = dialog->Get(); d && d->activeInHierarchy()) return;
    PauseGame();
}

void UIManager::Resume() {
    SetShown(PauseDialouge, false, "UIManager.PauseDialouge");
    MissileLaunch(true);
    // Sets full speed and full volume, not the values from before the pause.
    Time::SetTimeScale(1.f);
    AudioListener::SetVolume(1.f);
}

void UIManager::Restart() {
    StartCoroutine(Loading(kLevelScene));
    AdRequests::CallNexad_Polyad_Interstitial();
}

void UIManager::Menu() {
    StartCoroutine(Loading(kMenuScene));
    AdRequests::CallNexad_Polyad_Interstitial();
}

void UIManager::NextLevel() {
    // Restart and NextLevel load the same scene; the stored counter is what differs, so it is
    // advanced before the load is requested.
    AdvanceLevelCounter(Engine::Current().store(), mode);
    StartCoroutine(Loading(kLevelScene));
    AdRequests::CallNexad_Polyad_Interstitial();
}

Routine UIManager::Loading(std::string sceneName) {
    SetShown(LoadingDialouge, true, "UIManager.LoadingDialouge");
    asyncOperation = SceneManager::LoadSceneAsync(sceneName);
    // This routine waits on its own copy, because a second Loading call can overwrite the member
    // in the meantime. Comparing the two afterwards shows whether a later request is still under
    // way.
    AsyncOperation load = asyncOperation;
    co_await load;
    // A scene that will not come (not in the build, or replaced by a later request)
    // leaves the level as it was; the engine's log line names it. A later request
    // still loading keeps the dialog up.
    if (load.failed() && asyncOperation.State() == load.State())
        SetShown(LoadingDialouge, false, "UIManager.LoadingDialouge");
}

void UIManager::SpawnEnemy(int value) { StartCoroutine(ReplacementRoutine(value)); }

Routine UIManager::ReplacementRoutine(int value) {
    co_await WaitForSeconds{kReplacementDelay};
    GameManager* manager = Manager();
    // Checked after the wait, so it uses the count at that moment. With alwaysActiveEnemies at 4,
    // a num of 3 spawns one enemy and a num of 4 spawns none.
    if (manager && manager->num < manager->alwaysActiveEnemies) {
        manager->spOnce = false;
        manager->SpawnEnemyOnce(value);
    }
}

const OpTable* UIManager::Operations() const {
    // AddToReward is overloaded, so the cast picks the one-argument form; the two-argument form
    // cannot be reached through this table.
    static const OpTable table =
        OpTable::For<UIManager>()
            .Add("AddToReward", static_cast<void (UIManager::*)(int)>(&UIManager::AddToReward))
            .Add("ShowLevelPoints", &UIManager::ShowLevelPoints)
            .Add("MissileLaunch", &UIManager::MissileLaunch)
            .Add("LoseDelay", &UIManager::LoseDelay)
            .Add("timeover", &UIManager::timeover)
            .Add("Pause", &UIManager::Pause)
            .Add("Resume", &UIManager::Resume)
            .Add("Restart", &UIManager::Restart)
            .Add("Menu", &UIManager::Menu)
            .Add("NextLevel", &UIManager::NextLevel)
            .Add("PlayerVictory", &UIManager::PlayerVictory)
            .Add("hide", &UIManager::hide)
            .Add("WinDelay", &UIManager::WinDelay)
            .Add("VoiceOverSOunds", &UIManager::VoiceOverSOunds)
            .Add("WinAnimationDelay", &UIManager::WinAnimationDelay)
            .Add("LoseTimeDelay", &UIManager::LoseTimeDelay)
            .Add("GameOverUI", &UIManager::GameOverUI)
            .Add("UnlockLevel", &UIManager::UnlockLevel)
            .Add("SpawnEnemy", &UIManager::SpawnEnemy);
    return &table;
}

}  // namespace rf
