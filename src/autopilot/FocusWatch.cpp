/*
 * Reports a pause as lost focus, unless the recorder is gone.
 */
#include "autopilot/FocusWatch.h"

#include "autopilot/InputRecorder.h"

namespace rf {

void FocusWatch::OnApplicationPause(bool paused) {
    if (auto live = recorder.lock()) live->FocusChanged(!paused);
}

}  // namespace rf
