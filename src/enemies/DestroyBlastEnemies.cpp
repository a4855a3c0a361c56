/*
 * Pushes the rigid bodies around it once, in Start, and schedules its own removal; Destroy,
 * callable by name, removes it sooner.
 */
#include "enemies/DestroyBlastEnemies.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void DestroyBlastEnemies::Start() {
    const glm::vec3 here = transform().position();
    for (Collider* collider : Physics::OverlapSphere(here, radius))
        if (Rigidbody* body = collider->attachedRigidbody())
            body->AddExplosionForce(power, here, radius, 3.f);
    // The rf:: prefix is needed: inside the class a plain Destroy finds the member, which takes no
    // arguments.
    rf::Destroy(&gameObject(), 3.f);
}

void DestroyBlastEnemies::Destroy() { rf::Destroy(&gameObject()); }

const OpTable* DestroyBlastEnemies::Operations() const {
    static const OpTable table =
        OpTable::For<DestroyBlastEnemies>().Add("Destroy", &DestroyBlastEnemies::Destroy);
    return &table;
}

}  // namespace rf
