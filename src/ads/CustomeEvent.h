#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace rf {

// One operation bound on a scene object: called by name on its component.
struct BoundOperation {
    Ref<Component> target;
    std::string operation;
    OpArg argument;
};

// The success event of a rewarded-video offer: the operations bound on the scene
// object, run in their bound order. May be unset or empty. A binding whose target
// has gone, or that does not offer the operation, is passed over with a log line.
struct CustomeEvent {
    std::optional<std::vector<BoundOperation>> onActionComplete;

    void Invoke() const;
};

}  // namespace rf
