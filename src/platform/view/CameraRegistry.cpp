/*
 * Looks the camera list up on the current engine each call.
 */
#include "platform/view/CameraRegistry.h"

namespace rf {

CameraRegistry& CameraRegistry::Get() { return Engine::Current().Service<CameraRegistry>(); }

}  // namespace rf
