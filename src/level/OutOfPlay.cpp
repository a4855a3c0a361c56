/*
 * Sets a flag once an object tagged "Player" leaves the trigger volume.
 */
#include "level/OutOfPlay.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

void OutOfPlay::OnTriggerExit(Collider& other) {
    if (!once && other.gameObject().CompareTag("Player")) once = true;
}

}  // namespace rf
