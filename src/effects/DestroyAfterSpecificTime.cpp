/*
 * Schedules the object's removal once, from Start, with `time` as the delay.
 */
#include "effects/DestroyAfterSpecificTime.h"

#include "platform/core/GameObject.h"

namespace rf {

void DestroyAfterSpecificTime::Start() { Destroy(&gameObject(), time); }

}  // namespace rf
