#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace rf {

// The hand-over of a start-up scene: `mPlaySceneInSeconds` of game time after the
// scene starts, the scene at build index `mNextScene` is loaded at once.
class StartNextScene : public Behaviour {
public:
    int mNextScene = 0;  // set in the scene
    float mPlaySceneInSeconds = 6.f;

    void Start() override;

private:
    Routine PlayNextScene();
};

}  // namespace rf
