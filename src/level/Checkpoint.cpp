/*
 * Logs a trigger entry, then calls the listener if set.
 */
#include "level/Checkpoint.h"

#include "platform/log/Log.h"

namespace rf {

void Checkpoint::OnTriggerEnter(Collider&) {
    Log::Info("Activate");
    if (CheckpointActivated) CheckpointActivated();
}

}  // namespace rf
