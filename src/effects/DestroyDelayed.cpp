/*
 * Schedules a removal on enabling and cancels none that is already pending.
 */
#include "effects/DestroyDelayed.h"

#include "platform/core/GameObject.h"

namespace rf {

void DestroyDelayed::OnEnable() { Destroy(&gameObject(), destroyTime); }

}  // namespace rf
