#include "level/Checkpoint.h"

#include "platform/core/Log.h"

namespace rf {

void Checkpoint::OnTriggerEnter(Collider&) {
    Log::Info("Activate");
    if (CheckpointActivated) CheckpointActivated();
}

}  // namespace rf
