/*
 * Aims an object at its target, leaving the rotation alone when the target is too near to give a
 * direction.
 */
#include "platform/packages/LookAtRotator.h"

#include "platform/core/GameObject.h"

namespace rf {

void LookAtRotator::LateUpdate() {
    Transform* aim = target.Get();
    if (!aim) return;
    glm::vec3 to = aim->position();
    if (yawOnly) to.y = transform().position().y;
    // With yawOnly, a target straight above or below also stops here.
    if (glm::distance(to, transform().position()) < 1e-4f) return;
    transform().LookAt(to);
}

}  // namespace rf
