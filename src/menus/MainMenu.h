#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>

namespace rf {

class AudioSource;
class Image;

// The simpler menu screen: play leads to "LevelSelection", the shop to "CarShop",
// both loaded in the background behind the loading dialog with its progress; exit asks
// first.
class MainMenu : public Behaviour {
public:
    Ref<GameObject> LoadingDailog;
    Ref<AudioSource> SFXPlayer;
    AudioClipRef ClickSound;
    std::optional<AsyncOperation> asyncLevelLoad;
    Ref<Image> LoadingImage;
    bool IsLoading = false;
    Ref<GameObject> ExitDialog, AllButtons;

    void Start() override;
    void Update() override;

    void PlayButton();
    void CarShop();
    void OnPressExit();
    void OnExitNo();
    void OnExitYes();
    Routine Loading(std::string LevelName);

    const OpTable* Operations() const override;

private:
    void Click();
};

}  // namespace rf
