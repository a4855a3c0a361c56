#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace rf {

class AudioSource;
class Button;
class Image;
class Text;

// The level list of the menu: per mode it enables the buttons of the unlocked levels
// and locks the rest, stores the chosen level under the mode's level counter, and
// loads the level scene 2 s after play (game time) behind its loading dialog. It also
// starts the two modes without a level list: free mode ("Gameplay") and the tank
// mode's highway ("HighwaySunny"), which load at once. Every load asks for an
// interstitial once it has begun.
//
// Button numbers come from the scene and from the store: a level number or unlock
// counter past the buttons is logged once and touches nothing outside them.
class LevelSelection : public Behaviour {
public:
    // Set on creation, unconditionally: the last one made wins.
    static inline Ref<LevelSelection> instance;

    std::optional<AsyncOperation> asyncLevelLoad, asyncLevelLoad_freemode;
    Ref<AudioSource> myAudio;
    Ref<Image> LoadingFiller;
    Ref<GameObject> LoadingDailog;
    Ref<Image> LoadingFiller_freemode;
    Ref<GameObject> LoadingDailog_freemode;
    std::vector<Ref<Button>> levelBtns;  // position i is level index i, shown as i + 1
    std::vector<Ref<Text>> BtnText;
    std::vector<Ref<GameObject>> BtnHover;
    Ref<GameObject> Selectbtn;
    int unlocklevels = 0;
    int unlocklevels_Companion = 0;
    int unlocklevels_advanced = 0;  // air and advanced refreshes share it
    AudioClipRef ClickSound;
    int mode = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void UnlockLevels();
    void UnlockLevels_TankMode();
    void UnlockLevels_Air();
    void UnlockLevels_Advanced();
    // `levelNo` is 1-based, as the button shows it.
    void SelectLevel(int levelNo);
    void PlayLevel();
    void LoadingScene();
    void HighwayLoadingScene();
    void FreeMode();
    void HighwayMode();
    void BackToMenu();
    void PlayClickSound();
    Routine Loading(std::string LevelName);
    Routine Loading_FreeMode(std::string LevelName);

    const OpTable* Operations() const override;

private:
    enum class Labels { SayLocked, Hide };
    void Refresh(int counter, Labels locked);
};

}  // namespace rf
