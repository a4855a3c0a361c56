/*
 * Runs a small menu whose two scene buttons share one loading coroutine. Loading raises IsLoading,
 * shows the dialog and publishes the operation, and Update reads that operation every frame to
 * fill the bar. The exit buttons swap the button group with a confirmation dialog, and only the
 * yes answer quits.
 */
#include "menus/MainMenu.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"

namespace rf {

// Undoes a time scale that an earlier scene may have left at 0.
void MainMenu::Start() { Time::SetTimeScale(1.f); }

void MainMenu::Update() {
    if (IsLoading && asyncLevelLoad && LoadingImage) LoadingImage->SetFillAmount(asyncLevelLoad->progress());
}

void MainMenu::PlayButton() { StartCoroutine(Loading("LevelSelection")); }
void MainMenu::CarShop() { StartCoroutine(Loading("CarShop")); }

void MainMenu::Click() {
    // A missing player and a missing clip are both reported under the player's name.
    if (Present(SFXPlayer && ClickSound, "MainMenu.SFXPlayer")) SFXPlayer->PlayOneShot(ClickSound);
}

void MainMenu::OnPressExit() {
    SetShown(AllButtons, false, "MainMenu.AllButtons");
    SetShown(ExitDialog, true, "MainMenu.ExitDialog");
    Click();
}

void MainMenu::OnExitNo() {
    SetShown(ExitDialog, false, "MainMenu.ExitDialog");
    SetShown(AllButtons, true, "MainMenu.AllButtons");
    Click();
}

void MainMenu::OnExitYes() { Application::Quit(); }

Routine MainMenu::Loading(std::string LevelName) {
    IsLoading = true;
    SetShown(LoadingDailog, true, "MainMenu.LoadingDailog");
    asyncLevelLoad = SceneManager::LoadSceneAsync(LevelName);
    // Waiting on a local copy keeps this coroutine independent of a later call that replaces the
    // member.
    AsyncOperation load = *asyncLevelLoad;
    co_await load;
}

const OpTable* MainMenu::Operations() const {
    // Built on the first call and then shared by all objects of the class.
    static const OpTable table = OpTable::For<MainMenu>()
                                     .Add("PlayButton", &MainMenu::PlayButton)
                                     .Add("CarShop", &MainMenu::CarShop)
                                     .Add("OnPressExit", &MainMenu::OnPressExit)
                                     .Add("OnExitNo", &MainMenu::OnExitNo)
                                     .Add("OnExitYes", &MainMenu::OnExitYes);
    return &table;
}

}  // namespace rf
