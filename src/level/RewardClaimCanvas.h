#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

class AudioSource;

// A menu's reward-claim panel: while it is open the other panels are hidden and the
// menu music is turned down to 0.15; closing it brings them back and leaves the music
// at 0.4, whatever it was before.
class RewardClaimCanvas : public Component {
public:
    std::vector<Ref<GameObject>> hidecanvas;
    Ref<AudioSource> mainmenuBG;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPanels(bool shown);
    void SetMusic(float volume);
};

}  // namespace rf
