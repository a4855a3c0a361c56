/*
 * Deactivates an object tagged "Enemy" or "FlyingBullet" when it enters the trigger; other tags
 * pass through unchanged.
 */
#include "level/levelcompleteenemyhide.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

void levelcompleteenemyhide::OnTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.CompareTag("Enemy") || object.CompareTag("FlyingBullet")) object.SetActive(false);
}

}  // namespace rf
