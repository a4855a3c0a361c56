/*
 * Turns the saved unlock counters into a usable level list and starts the scene loads that follow
 * from it. An unlock method reads its mode's counter and hands it to Refresh, which resets all
 * buttons before enabling the open ones. SelectLevel then records the level through the progress
 * rules, and PlayLevel starts the load. The loading coroutines publish their operation in two
 * optional members, one per dialog, and FixedUpdate copies the progress from there to the fill
 * images. The mode is shared with the other menu screens through the store, not through this
 * object.
 */
#include "menus/LevelSelection.h"

#include "ads/AdRequests.h"
#include "menus/MenuSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"

#include <algorithm>

namespace rf {
namespace {

constexpr float kLoadDelay = 2.f;
// This name and the free-mode name below differ only in the case of one letter; they are two
// separate strings and must not be merged.
constexpr const char* kLevelScene = "GamePlay";
constexpr const char* kFreeModeScene = "Gameplay";
constexpr const char* kHighwayScene = "HighwaySunny";
constexpr const char* kMenuScene = "MainMenu";

KeyValueStore& Store() { return Engine::Current().store(); }

void Fill(const Ref<Image>& image, const std::optional<AsyncOperation>& load) {
    // The operation is empty until its coroutine has started a load, so before that the image
    // keeps the fill it has.
    if (load && image) image->SetFillAmount(load->progress());
}

}  // namespace

void LevelSelection::Awake() { instance = this; }

void LevelSelection::Start() {
    mode = Store().GetInt(keys::kMode, 0);
    SetShown(Selectbtn, false, "LevelSelection.Selectbtn");
    // Loading waits in game time, so a time scale of 0 left over from a pause would keep that wait
    // from ending.
    Time::SetTimeScale(1.f);
}

void LevelSelection::FixedUpdate() {
    // One running load without its image stops both bars from updating, not just its own.
    if ((asyncLevelLoad && !LoadingFiller) || (asyncLevelLoad_freemode && !LoadingFiller_freemode)) {
        LogOnce("Async not loaded!");
        return;
    }
    Fill(LoadingFiller, asyncLevelLoad);
    Fill(LoadingFiller_freemode, asyncLevelLoad_freemode);
}

void LevelSelection::Refresh(int counter, Labels locked) {
    // Everything is locked first, so a list last filled for a mode with more open levels leaves no
    // button enabled.
    for (const Ref<Button>& button : levelBtns)
        if (button) button->interactable = false;
    for (const Ref<Text>& label : BtnText) {
        if (!label) continue;
        if (locked == Labels::SayLocked)
            label->SetText("Locked");
        else
            label->gameObject().SetActive(false);
    }
    if (counter >= static_cast<int>(levelBtns.size()))
        LogOnce("an unlock counter of " + std::to_string(counter) + " passes the " +
                std::to_string(levelBtns.size()) + " level buttons; every button is unlocked");
    // The counter is the highest open index, not a count: 2 opens indices 0 to 2, shown as Level 1
    // to Level 3. With 10 buttons a counter of 12 is cut to 9. An empty list gives -1 and a
    // negative counter stays negative, so the loop does not run. The size is cast to int before
    // the subtraction because an unsigned 0 - 1 would wrap.
    const int last = std::min(counter, static_cast<int>(levelBtns.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (Button* button = levelBtns[static_cast<size_t>(i)].Get()) button->interactable = true;
        if (Ref<Text>* label = ElementAt(BtnText, i, "LevelSelection.BtnText"); label && *label) {
            (*label)->gameObject().SetActive(true);
            (*label)->SetText("Level " + std::to_string(i + 1));
        }
    }
}

void LevelSelection::UnlockLevels() {
    unlocklevels = Store().GetInt(keys::kUnlockedLevels, 0);
    Refresh(unlocklevels, Labels::SayLocked);
}

void LevelSelection::UnlockLevels_TankMode() {
    unlocklevels_Companion = Store().GetInt(keys::kUnlockedLevelsTankMode, 0);
    Refresh(unlocklevels_Companion, Labels::Hide);
}

// Uses the same field as the advanced mode, so the field holds whichever of the two was refreshed
// last; the store keeps them apart.
void LevelSelection::UnlockLevels_Air() {
    unlocklevels_advanced = Store().GetInt(keys::kUnlockedLevelsAir, 0);
    Refresh(unlocklevels_advanced, Labels::Hide);
}

void LevelSelection::UnlockLevels_Advanced() {
    unlocklevels_advanced = Store().GetInt(keys::kUnlockedLevelsAdvanced, 0);
    Refresh(unlocklevels_advanced, Labels::Hide);
}

void LevelSelection::SelectLevel(int levelNo) {
    // The subtraction is done in a wider type so that even the smallest int cannot overflow. Level
    // 1 becomes index 0, and level 0 becomes -1 and is refused.
    const long long index = static_cast<long long>(levelNo) - 1;
    if (index < 0 || index >= static_cast<long long>(BtnHover.size())) {
        Log::Warning("LevelSelection.SelectLevel: no level button {} (there are {})", levelNo,
                     BtnHover.size());
        return;
    }
    PlayMenuClick(*this, ClickSound, "LevelSelection.ClickSound");
    // Read again because the menu screens write the mode after Start has run, and the level must
    // be stored under the current one.
    mode = Store().GetInt(keys::kMode, 0);
    SetShown(Selectbtn, true, "LevelSelection.Selectbtn");
    for (const Ref<GameObject>& hover : BtnHover) SetShown(hover, false, "LevelSelection.BtnHover entry");
    SetShown(BtnHover[static_cast<size_t>(index)], true, "LevelSelection.BtnHover entry");
    // The namespace is needed: without it the name would find this method instead of the free
    // function.
    rf::SelectLevel(Store(), mode, levelNo);
}

void LevelSelection::PlayLevel() {
    LoadingScene();
    AdRequests::CallNexad_Polyad_Interstitial();
}

void LevelSelection::LoadingScene() {
    SetShown(LoadingDailog, true, "LevelSelection.LoadingDailog");
    StartCoroutine(Loading(kLevelScene));
}

void LevelSelection::HighwayLoadingScene() { LoadingScene(); }

void LevelSelection::FreeMode() {
    // The mode is stored before the load begins, since the coroutine is given only a scene name.
    Store().SetInt(keys::kMode, kFreeMode);
    PlayMenuClick(*this, ClickSound, "LevelSelection.ClickSound");
    SetShown(LoadingDailog_freemode, true, "LevelSelection.LoadingDailog_freemode");
    StartCoroutine(Loading_FreeMode(kFreeModeScene));
    AdRequests::CallNexad_Polyad_Interstitial();
}

void LevelSelection::HighwayMode() {
    Store().SetInt(keys::kMode, kTankMode);
    PlayMenuClick(*this, ClickSound, "LevelSelection.ClickSound");
    SetShown(LoadingDailog_freemode, true, "LevelSelection.LoadingDailog_freemode");
    StartCoroutine(Loading_FreeMode(kHighwayScene));
    AdRequests::CallNexad_Polyad_Interstitial();
}

void LevelSelection::BackToMenu() {
    PlayClickSound();
    StartCoroutine(Loading(kMenuScene));
}

void LevelSelection::PlayClickSound() {
    if (Present(static_cast<bool>(myAudio), "LevelSelection.myAudio")) myAudio->Play();
}

// The name is taken by value so that the coroutine keeps its own copy across the wait; a reference
// could outlive the caller's string.
Routine LevelSelection::Loading(std::string LevelName) {
    co_await WaitForSeconds{kLoadDelay};
    asyncLevelLoad = SceneManager::LoadSceneAsync(LevelName);
    // The wait uses a local copy, so another call that replaces the member does not change what
    // this coroutine waits for.
    AsyncOperation load = *asyncLevelLoad;
    co_await load;
}

// Unlike Loading it has no delay, and it fills the separate free-mode member, which drives the
// other progress image.
Routine LevelSelection::Loading_FreeMode(std::string LevelName) {
    asyncLevelLoad_freemode = SceneManager::LoadSceneAsync(LevelName);
    AsyncOperation load = *asyncLevelLoad_freemode;
    co_await load;
}

const OpTable* LevelSelection::Operations() const {
    static const OpTable table = OpTable::For<LevelSelection>()
                                     .Add("UnlockLevels", &LevelSelection::UnlockLevels)
                                     .Add("UnlockLevels_TankMode", &LevelSelection::UnlockLevels_TankMode)
                                     .Add("UnlockLevels_Air", &LevelSelection::UnlockLevels_Air)
                                     .Add("UnlockLevels_Advanced", &LevelSelection::UnlockLevels_Advanced)
                                     .Add("SelectLevel", &LevelSelection::SelectLevel)
                                     .Add("PlayLevel", &LevelSelection::PlayLevel)
                                     .Add("LoadingScene", &LevelSelection::LoadingScene)
                                     .Add("HighwayLoadingScene", &LevelSelection::HighwayLoadingScene)
                                     .Add("FreeMode", &LevelSelection::FreeMode)
                                     .Add("HighwayMode", &LevelSelection::HighwayMode)
                                     .Add("BackToMenu", &LevelSelection::BackToMenu)
                                     .Add("PlayClickSound", &LevelSelection::PlayClickSound);
    return &table;
}

}  // namespace rf
