#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace rf {

class InputRecorder;

// Hears the window lose and get the focus (the game's pause and resume) and tells the
// recording, so that a replay pauses and resumes the game in the same frames. It lives
// in the persistent scene for the whole of a windowed recording.
class FocusWatch : public Component {
public:
    std::weak_ptr<InputRecorder> recorder;

    void OnApplicationPause(bool paused) override;
};

}  // namespace rf
