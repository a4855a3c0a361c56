#pragma once

// The enemies of the level scene: their prefabs, effects and animator controllers.
// Bodies are primitive solids grouped under a child "Model" of each root, so a better
// model can take their place without touching the behaviour; every collider sits on
// the root, which carries the tag the hits are routed by.

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rf {

struct EnemyKind;

namespace enemy_prefabs {

// Enemy bodies and enemy shots are on layers of their own. Neither touches itself or
// the other: an enemy's shots leave through its own detection sphere and body, and
// enemies notice only the player, never one another.
inline constexpr int kEnemyLayer = 8;
inline constexpr int kEnemyShotLayer = 9;

// The three ground robot kinds, by their place in an enemy set: the gunner walks and
// fires single shots, the brute stands guard and fires double shots, the scout walks
// and fires plasma from left and right.
enum class RobotKind { Gunner, Brute, Scout };
RobotKind KindAt(int indexInSet);

Prefab EnemyRobot(const EnemyKind& look, RobotKind kind);
// A flying enemy: a droid (not replaced when destroyed) or a hover car that is paid
// for through the reward without replacement and brings a new flier in.
Prefab FlyingEnemy(const EnemyKind& look, bool droid);
// A chasing enemy car on the ground.
Prefab EnemyCar(std::string name, glm::vec4 paint);

// Effects and wrecks; each removes itself.
std::vector<Prefab> Explosions();  // the 7 explosion variants
Prefab Blast(std::string name, float size, glm::vec4 color);
Prefab Wreck(std::string name, glm::vec3 size);

// The enemy robot's state machine: idle variants blended by "Idle", walk and run by
// "StartWalk" and "Move", shoot (the kind's shot events), reload, the knock-down that
// "Electricuted" starts (with its DisableThings event) and the "Dead" trigger.
AnimatorControllerRef RobotController(RobotKind kind);
// An enemy car's gun: "FireGun" plays the recoil once.
AnimatorControllerRef GunController();
// The front wheels' steering sway while driving.
AnimatorControllerRef FrontWheelController();

}  // namespace enemy_prefabs
}  // namespace rf
