/*
 * Derives a hit's body and transform from its collider on each call, null without one.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// The collider's own transform, even when its body sits on an object above.
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace rf
