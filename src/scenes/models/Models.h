#pragma once

namespace rf {

class GameObject;
class Transform;

// The game's models, made of primitives in code (no asset files). Each builder puts
// a "Model" object under `parent` (its local origin on the ground, facing +Z) and
// returns it. Parts that move are child objects with the names below, each turning
// about its own joint, so an animation (or a PartMotion) that turns the part shows:
//
//   robot          Head, LeftArm, RightArm, LeftLeg, RightLeg, MissileLauncherLeft/Right
//   car / bus      WheelFL, WheelFR, WheelRL, WheelRR (turning about their axles)
//   tank           Turret (turns about Y), Barrel (under Turret), TrackLeft/TrackRight
//                  (a striped material whose textureOffset scrolls as it drives)
//   helicopter     MainRotor (spins about Y), TailRotor (spins about X)
//   jet            Exhaust (a flame effect), LeftFlap, RightFlap
//   dragon         Neck, Head, Jaw, LeftWing, RightWing (beat about Z), Tail,
//                  LeftLeg, RightLeg, Breath (a flame effect at the mouth, stopped)
//   tree           LeftBranch, RightBranch, LeftRoot, RightRoot, Crown
//   enemy robot    as the robot, with Gun at the right hand
//   droid          Ring (spins about Y), Eye
//
// Walking and flying models move by themselves where nothing else drives them:
// limbs swing with the model's speed over the ground, rotors spin, wings beat
// (PartMotion). Every model carries a blob shadow.

// Gives a form built of stand-in solids the look of `model` (built under it): the
// form's own solids are hidden (their objects stay, as places and paint targets),
// effects are left as they are.
void WearModel(GameObject& form, GameObject& model);

// The player's robot in the skin of "VehicleIndex" (0..3; out of range is skin 0).
GameObject& BuildRobotModel(Transform* parent, int skin);
// Repaints a robot model (or any model under `root`) from one skin to another: every
// part in a skin's colour takes the new skin's colour.
void SetRobotSkin(GameObject& root, int skin);
// The swirl of light shown while the robot changes form.
GameObject& BuildTransformationModel(Transform* parent);
// The robot's own car: 0 sports car, 1 tank, 2 helicopter, 3 jet (the four forms).
GameObject& BuildCarFormModel(Transform* parent, int robot);
GameObject& BuildSportsCarModel(Transform* parent, int skin);
GameObject& BuildTankModel(Transform* parent, int skin);
GameObject& BuildHelicopterModel(Transform* parent, int skin);
GameObject& BuildJetModel(Transform* parent, int skin);
GameObject& BuildBusModel(Transform* parent);
GameObject& BuildDragonModel(Transform* parent);
// The six tree forms of "TreeIndex" (0..5): oak, pine, palm, birch, autumn maple,
// blossom.
GameObject& BuildTreeModel(Transform* parent, int index);
// Enemy robots: 0 soldier, 1 heavy, 2 scout.
GameObject& BuildEnemyRobotModel(Transform* parent, int kind);
GameObject& BuildEnemyCarModel(Transform* parent);
GameObject& BuildDroidModel(Transform* parent);
// Traffic cars in a few paints (any variant).
GameObject& BuildTrafficCarModel(Transform* parent, int variant);
// A city block building of that size in metres, with rows of windows.
GameObject& BuildBuildingModel(Transform* parent, float width, float height, float depth,
                               int variant);
// Street furniture: 0 lamp post, 1 barrel, 2 crate, 3 traffic cone, 4 bench.
GameObject& BuildPropModel(Transform* parent, int kind);
// Pickups: 0 coin, 1 health, 2 leaf power. They turn in place.
GameObject& BuildPickupModel(Transform* parent, int kind);

}  // namespace rf
