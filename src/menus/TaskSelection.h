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

// A task (level) list screen: the buttons up to "UnlockedLevels" (inclusive) can be
// pressed; a task loads the level scene in free play, back loads the menu, both in the
// background behind the loading dialog with its progress.
class TaskSelection : public Behaviour {
public:
    std::vector<Ref<Button>> LevelButtons;  // task i at position i
    Ref<AudioSource> AudioPlayer;
    AudioClipRef ClickSound;
    Ref<GameObject> LoadingDialog;
    Ref<Image> LoadingImage;
    bool IsLoading = false;
    std::optional<AsyncOperation> asyncLevelLoad;
    int LevelsUnlocked = 0;

    void Awake() override;
    void Update() override;

    void TaskButtonPress(int i);
    void BackButtonMain();
    void PlayClickSound();
    Routine Loading(std::string LevelName);

    const OpTable* Operations() const override;
};

}  // namespace rf
