#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace rf {

// A checkpoint volume: anything entering it writes "Activate" to the log and raises
// `CheckpointActivated` when someone listens. Nothing in the game listens yet, so in
// play a checkpoint only logs.
class Checkpoint : public Component {
public:
    std::function<void()> CheckpointActivated;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rf
