/*
 * Runs the bound operations in order; one that cannot run is logged and does not stop those after
 * it.
 */
#include "ads/CustomeEvent.h"

#include "platform/log/Log.h"

namespace rf {

void CustomeEvent::Invoke() const {
    if (!onActionComplete) return;
    const std::vector<BoundOperation> bound = *onActionComplete;  // a call may rebind
    for (const BoundOperation& b : bound) {
        // Resolved just before its own call, since an earlier operation in the list may have
        // destroyed this target.
        Component* target = b.target.Get();
        if (!target) {
            Log::Warning("success event: the object bound to \"{}\" is gone", b.operation);
            continue;
        }
        if (!target->CallOperation(b.operation, b.argument))
            Log::Warning("success event: \"{}\" is not an operation of its object", b.operation);
    }
}

}  // namespace rf
