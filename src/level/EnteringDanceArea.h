#pragma once

#include "platform/core/Component.h"

namespace rf {

class AudioSource;

// The dance area: while the player is inside, its own music plays instead of the
// level's. The two sources are switched by enabling them, so each should play on
// being enabled (and loop). Other colliders change nothing.
class EnteringDanceArea : public Component {
public:
    Ref<AudioSource> dancesound;
    Ref<AudioSource> gameplaysound;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Switch(Collider& other, bool inside);
};

}  // namespace rf
