/*
 * Asks the current engine for the registry on every call.
 */
#include "platform/render/DrawRegistry.h"

namespace rf {

DrawRegistry& DrawRegistry::Get() { return Engine::Current().Service<DrawRegistry>(); }

}  // namespace rf
