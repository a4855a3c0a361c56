#pragma once

// The pieces of the player forms' part of the level scene, shared by its files.
// Only the level scene's builders include this.

#include "platform/render/PrimitiveShape.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rf {

class GameObject;
class GameManager;
class Transform;
class VehicleCamera;

namespace forms {

inline constexpr glm::vec4 kSteel{0.55f, 0.58f, 0.62f, 1.f};
inline constexpr glm::vec4 kDark{0.15f, 0.15f, 0.18f, 1.f};
inline constexpr glm::vec4 kGlass{0.4f, 0.6f, 0.8f, 1.f};
inline constexpr glm::vec4 kFlame{1.f, 0.45f, 0.05f, 1.f};

// A form's root: the player's place and facing, tagged "Player"; its look is in its
// children.
GameObject& FormRoot(std::string name);
// A shown-or-hidden effect: a primitive with a particle record, built hidden.
GameObject& Effect(std::string name, Transform* parent, PrimitiveShape shape, glm::vec3 at,
                   glm::vec3 scale, glm::vec4 color);
// An empty child that enemies aim at.
GameObject& AimPoint(Transform* parent, float height);

// The four cars, one per robot (Car1 sports car, Car2 tank, Car3 helicopter, Car4
// jet), and the bus, all following the vehicle package's camera `camera`. Each
// car's child 2 is the point enemies aim at.
void BuildVehicles(GameManager& manager, VehicleCamera& camera);
// The guns of the robot, the tank and the jet (weapon controllers, slot 0 each) and
// the helicopter's missile. Needs the robot and the cars built.
void BuildFormWeapons(GameManager& manager);

}  // namespace forms
}  // namespace rf
