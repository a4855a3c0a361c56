#pragma once

#include "platform/core/Component.h"

namespace rf {

// A spawner placeholder the level carries; it does nothing.
class ObjectSpawner : public Component {};

}  // namespace rf
