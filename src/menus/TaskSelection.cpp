/*
 * Awake opens buttons according to the saved progress. A press then starts the Loading coroutine,
 * which keeps the running load in asyncLevelLoad, and Update copies its progress to the loading
 * image. Update draws nothing until both IsLoading and asyncLevelLoad are set.
 */
#include "menus/TaskSelection.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "progress/SaveKeys.h"

#include <algorithm>

namespace rf {

void TaskSelection::Awake() {
    LevelsUnlocked = Engine::Current().store().GetInt(keys::kUnlockedLevels, 0);
    // Buttons beyond keep the state they were built with.
    const int last = std::min(LevelsUnlocked, static_cast<int>(LevelButtons.size()) - 1);
    // LevelsUnlocked is the last open index, not a count: 2 with ten buttons opens 0, 1 and 2.
    // With no buttons, last is at most -1 and the loop does not run.
    for (int i = 0; i <= last; ++i)
        if (Button* button = LevelButtons[static_cast<size_t>(i)].Get()) button->interactable = true;
}

void TaskSelection::Update() {
    if (IsLoading && asyncLevelLoad && LoadingImage) LoadingImage->SetFillAmount(asyncLevelLoad->progress());
}

void TaskSelection::TaskButtonPress(int i) {
    // Stored before the load begins, so the choice is already in the store when the new scene
    // wakes.
    Engine::Current().store().SetInt(keys::kSelectedLevel, i);
    StartCoroutine(Loading("Gameplay"));
    IsLoading = true;
    PlayClickSound();
}

void TaskSelection::BackButtonMain() {
    StartCoroutine(Loading("MainMenu"));
    IsLoading = true;
    PlayClickSound();
}

void TaskSelection::PlayClickSound() {
    if (Present(AudioPlayer && ClickSound, "TaskSelection.AudioPlayer")) AudioPlayer->PlayOneShot(ClickSound);
}

Routine TaskSelection::Loading(std::string LevelName) {
    SetShown(LoadingDialog, true, "TaskSelection.LoadingDialog");
    asyncLevelLoad = SceneManager::LoadSceneAsync(LevelName);
    // Awaits a local copy, so another Loading call can replace the member without touching this
    // wait.
    AsyncOperation load = *asyncLevelLoad;
    co_await load;
}

const OpTable* TaskSelection::Operations() const {
    static const OpTable table = OpTable::For<TaskSelection>()
                                     .Add("TaskButtonPress", &TaskSelection::TaskButtonPress)
                                     .Add("BackButtonMain", &TaskSelection::BackButtonMain)
                                     .Add("PlayClickSound", &TaskSelection::PlayClickSound);
    return &table;
}

}  // namespace rf
