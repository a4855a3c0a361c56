#pragma once

namespace rf {

class Component;

// What the enemy missiles share: the push off along the missile's forward direction
// (a missile without a rigid body stays put, logged once) and the hit on the player
// through the game manager.
void PushOffMissile(Component& missile, float speed);
void HurtPlayer(float damage);

}  // namespace rf
