/*
 * Makes the prefabs of the ground robots, their shots, explosions and wrecks, and the animator
 * controllers. A prefab here is a name and a function that builds a new object on each call, so
 * what the function needs is captured by value. Setup holds what sets one kind apart: EnemyRobot
 * takes ranges, walking and projectile from it, RobotController the shooting clip and its events,
 * which keeps body and animation in step. EnemyRobot adds the components first, then the model,
 * muzzles and health bar, and at the end links the components to each other.
 */
#include "enemies/DamageManager_Robot.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyMissileObject_1.h"
#include "enemies/EnemyProjectileMoveScript.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/SpawnLocation.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/EnemyMapMarker.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "scenes/EnemyPrefabs.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Models.h"

namespace rf::enemy_prefabs {
namespace {

using Shape = PrimitiveShape;
using Mode = AnimatorCondition::Mode;
constexpr glm::vec4 kGunMetal{0.2f, 0.2f, 0.22f, 1.f};

// Dims the colour channels only and keeps alpha: a red of 0.5 becomes 0.3, while an opaque colour
// stays opaque.
glm::vec4 Darker(glm::vec4 color) { return {glm::vec3(color) * 0.6f, color.w}; }

// What tells the kinds apart.
struct KindSetup {
    // Serves as the name of the shooting state, which the transitions refer to, and as the ending
    // of the controller's name.
    const char* clip;
    float clipLength;
    // Events placed on the shooting clip. Each time has to lie within clipLength: the scout's
    // shots at 0.2 and 0.6 fit its 0.8.
    std::vector<AnimationEvent> shots;
    bool walks;
    // Larger than attack for each kind, so a robot notices the player before the player is within
    // attack distance: 22 against 12 for the gunner.
    float notice;  // radius of the detection sphere
    float attack;  // distancevalue
    // Chooses both the projectile prefab and the speed handed to the shooter.
    bool plasma;
};

// Read once for the body and once for the controller. A value outside the enum gets the gunner's
// setup.
KindSetup Setup(RobotKind kind) {
    switch (kind) {
        case RobotKind::Brute:
            return {"ShootDouble", 1.2f, {{0.5f, "DoubleGallop"}}, false, 18.f, 10.f, false};
        case RobotKind::Scout:
            return {"ShootSides", 0.8f, {{0.2f, "EnemyShoot_Left"}, {0.6f, "EnemyShoot_Right"}},
                    true, 24.f, 15.f, true};
        case RobotKind::Gunner:
        default:
            return {"Shoot", 1.f, {{0.3f, "EnemyShoot"}}, true, 22.f, 12.f, false};
    }
}

Prefab Spark() {
    return {"HitSpark", [] () -> GameObject& {
                GameObject& spark = SceneKit::Solid("HitSpark", nullptr, Shape::Sphere, {0, 0, 0},
                                                    glm::vec3(0.4f), {1.f, 0.85f, 0.3f, 1.f});
                spark.AddComponent<ParticleSystem>().duration = 0.3f;
                // The same 0.3 as the particle duration, so the solid goes when the effect ends;
                // change the two together.
                spark.AddComponent<DespawnAfter>().seconds = 0.3f;
                return spark;
            }};
}

// The gunner's and brute's bullet: it hurts the player by its missile component.
Prefab Bullet() {
    return {"EnemyBullet", [] () -> GameObject& {
                GameObject& bullet = GameObject::Create("EnemyBullet");
                bullet.tag = "FlyingBullet";
                bullet.layer = kEnemyShotLayer;
                auto& body = bullet.AddComponent<Rigidbody>();
                // Without gravity the shot keeps its height instead of dropping on the way.
                body.SetUseGravity(false);
                body.SetMass(1.f);
                auto& sphere = bullet.AddComponent<SphereCollider>();
                sphere.SetRadius(0.25f);
                // As a trigger it reports what it touches without pushing it.
                sphere.SetIsTrigger(true);
                auto& missile = bullet.AddComponent<EnemyMissileObject_1>();
                // EnemyRobot hands the shooter the same 20 as bulletSpeed; change both together.
                missile.Speed = 20.f;
                // This stores the prefab, not a spark: no object is made until someone calls for
                // it.
                missile.blast = Spark();
                SceneKit::Solid("Model", &bullet.transform(), Shape::Capsule, {0, 0, 0},
                                {0.15f, 0.15f, 0.5f}, {1.f, 0.6f, 0.1f, 1.f})
                    .transform()
                    .SetLocalEulerAngles({90, 0, 0});
                return bullet;
            }};
}

// The scout's plasma: the effects package's straight projectile.
Prefab Plasma() {
    return {"EnemyPlasma", [] () -> GameObject& {
                GameObject& plasma = GameObject::Create("EnemyPlasma");
                plasma.tag = "FlyingBullet";
                plasma.layer = kEnemyShotLayer;
                auto& body = plasma.AddComponent<Rigidbody>();
                body.SetUseGravity(false);
                auto& sphere = plasma.AddComponent<SphereCollider>();
                sphere.SetRadius(0.3f);
                sphere.SetIsTrigger(true);
                auto& move = plasma.AddComponent<EnemyProjectileMoveScript>();
                // Matches the 35 that EnemyRobot sets as bulletSpeed for plasma kinds.
                move.speed = 35.f;
                move.accuracy = 90.f;
                move.lifetime = 2.f;
                move.hitPrefab = Spark();
                SceneKit::Solid("Model", &plasma.transform(), Shape::Sphere, {0, 0, 0},
                                glm::vec3(0.45f), {0.3f, 0.9f, 1.f, 1.f});
                GameObject& trail = SceneKit::Solid("Trail", &plasma.transform(), Shape::Capsule,
                                                    {0, 0, -0.6f}, {0.2f, 0.2f, 0.8f},
                                                    {0.2f, 0.6f, 1.f, 0.6f});
                trail.transform().SetLocalEulerAngles({90, 0, 0});
                // The trail is a child of the plasma and is also listed here, so the move script
                // can reach it apart from the rest.
                move.trails.push_back(&trail);
                return plasma;
            }};
}

// An empty object that only marks a place. As a child of the robot it turns and moves along, so
// shots start in front of the robot whichever way it faces.
GameObject& Muzzle(const char* name, Transform* at, glm::vec3 local) {
    GameObject& muzzle = GameObject::Create(name, at);
    muzzle.transform().SetLocalPosition(local);
    return muzzle;
}

void RobotModel(Transform* root, const EnemyKind& look, RobotKind kind) {
    GameObject& model = GameObject::Create("Model", root);
    Transform* at = &model.transform();
    // Scales the torso and the distance between the guns only; head, eye and legs are the same for
    // the three kinds. The brute's torso becomes 1.43 wide and 1.56 high.
    const float bulk = kind == RobotKind::Brute ? 1.3f : kind == RobotKind::Scout ? 0.85f : 1.f;
    SceneKit::Solid("Torso", at, Shape::Cube, {0, 1.5f, 0}, glm::vec3(1.1f, 1.2f, 0.7f) * bulk,
                    look.color);
    SceneKit::Solid("Head", at, Shape::Sphere, {0, 2.5f, 0}, glm::vec3(0.65f), Darker(look.color));
    SceneKit::Solid("Eye", at, Shape::Cube, {0, 2.55f, 0.3f}, {0.4f, 0.1f, 0.1f},
                    {1.f, 0.2f, 0.1f, 1.f});
    for (float x : {-0.3f, 0.3f})
        SceneKit::Solid(x < 0 ? "LeftLeg" : "RightLeg", at, Shape::Capsule, {x, 0.45f, 0},
                        {0.4f, 0.45f, 0.4f}, Darker(look.color));
    for (float x : {-0.8f, 0.8f})
        SceneKit::Solid(x < 0 ? "LeftGun" : "RightGun", at, Shape::Cube, {x * bulk, 1.5f, 0.5f},
                        {0.25f, 0.25f, 1.2f}, kGunMetal);
}

}  // namespace

// C++ gives a remainder the sign of the left operand, so 3 is added before the second remainder to
// bring negative places into range: -1 gives -1, then 2, the scout; 4 gives 1, the brute. It
// depends on the enum running from 0 to 2 in this order.
RobotKind KindAt(int indexInSet) { return static_cast<RobotKind>(((indexInSet % 3) + 3) % 3); }

Prefab EnemyRobot(const EnemyKind& look, RobotKind kind) {
    // Copies look, since the function runs later, perhaps after the caller's EnemyKind is gone.
    return {look.name, [look, kind]() -> GameObject& {
                const KindSetup setup = Setup(kind);
                GameObject& root = GameObject::Create(look.name);
                root.tag = "Enemy";
                root.layer = kEnemyLayer;
                Transform* at = &root.transform();

                auto& body = root.AddComponent<Rigidbody>();
                // A kinematic body is not pushed by forces or hits, which leaves the movement to
                // the NavMeshAgent on the same object.
                body.SetIsKinematic(true);
                body.SetMass(80.f);
                auto& hull = root.AddComponent<CapsuleCollider>();
                // Half the height, so the capsule reaches from the root's origin at the feet up to
                // 2.6. The agent below has the same radius and height; keep them equal so that
                // paths fit the body.
                hull.SetCenter({0, 1.3f, 0});
                hull.SetRadius(0.6f);
                hull.SetHeight(2.6f);
                // A second collider on the same root, but a trigger, so its wide radius detects
                // without blocking anything.
                auto& detection = root.AddComponent<SphereCollider>();
                detection.SetIsTrigger(true);
                detection.SetCenter({0, 1.f, 0});
                detection.SetRadius(setup.notice);
                auto& agent = root.AddComponent<NavMeshAgent>();
                agent.SetRadius(0.6f);
                agent.SetHeight(2.6f);
                agent.SetAngularSpeed(360.f);
                auto& animator = root.AddComponent<Animator>();
                animator.controller = RobotController(kind);
                root.AddComponent<SpawnLocation>();
                AddEnemyMarker(root);

                auto& mover = root.AddComponent<EnemyRobotMover>();
                mover.animator = &animator;
                // The number of Idle states in RobotController; a new idle variant has to be added
                // in both places.
                mover.maxIdleAnim = 3;
                auto& shooter = root.AddComponent<EnemyRobotShooter>();
                auto& health = root.AddComponent<EnemyFireGroundedRobot>();
                root.AddComponent<DamageManager_Robot>().enmy = &health;

                RobotModel(at, look, kind);
                // The stand-in solids stay as places; the robot wears its kind's model.
                WearModel(root, BuildEnemyRobotModel(at, kind == RobotKind::Brute   ? 1
                                                         : kind == RobotKind::Scout ? 2
                                                                                    : 0));
                // The brute's 1.04 is the gun offset 0.8 times its bulk of 1.3, so its muzzles
                // line up with its wider guns.
                const float side = kind == RobotKind::Brute ? 1.04f : 0.8f;
                shooter.bulletSpawnPoint = &Muzzle("Muzzle", at, {0.8f, 1.5f, 1.2f}).transform();
                // Left comes first, at index 0, then right. The single muzzle above is on the
                // right side.
                shooter.bulletDoubleSpawnPoint = {
                    &Muzzle("MuzzleLeft", at, {-side, 1.5f, 1.2f}).transform(),
                    &Muzzle("MuzzleRight", at, {side, 1.5f, 1.2f}).transform()};
                GameObject& canvas = GameObject::Create("HealthCanvas", at);
                // Above the top of the capsule at 2.6, so the bar clears the head.
                canvas.transform().SetLocalPosition({0, 3.3f, 0});
                SceneKit::Solid("HealthBack", &canvas.transform(), Shape::Quad, {0, 0, 0},
                                {1.4f, 0.15f, 1.f}, {0.1f, 0.1f, 0.1f, 1.f});
                auto& fill = GameObject::Create("HealthFill", &canvas.transform()).AddComponent<Image>();
                fill.color = {0.9f, 0.1f, 0.1f, 1.f};

                // The links below are plain pointers to parts of this same robot. Shooter and
                // health point at each other, which is why both components are added before either
                // is filled in.
                shooter.rgb = &body;
                shooter.bulletParticle = setup.plasma ? Plasma() : Bullet();
                shooter.bulletSpeed = setup.plasma ? 35.f : 20.f;
                shooter.isWalker = setup.walks;
                shooter.agent = &agent;
                shooter.eRM = &mover;
                shooter.eFG = &health;
                shooter.distancevalue = setup.attack;

                health.enemyHealth = static_cast<float>(look.health);
                health.mainCanvas = &canvas;
                health.healthSlider = &fill;
                // Makes a list of seven prefabs for each robot built; the explosions themselves
                // are created only when one is called for.
                health.Effectblast = Explosions();
                health.destroyedEnemy = Wreck(look.name + "_Wreck", {1.4f, 0.8f, 1.8f});
                health.eRS = &shooter;
                return root;
            }};
}

std::vector<Prefab> Explosions() {
    const glm::vec4 fire[] = {{1.f, 0.5f, 0.1f, 1.f}, {1.f, 0.3f, 0.05f, 1.f},
                              {1.f, 0.75f, 0.2f, 1.f}, {0.9f, 0.2f, 0.1f, 1.f},
                              {1.f, 0.6f, 0.3f, 1.f},  {0.95f, 0.4f, 0.2f, 1.f},
                              {1.f, 0.9f, 0.5f, 1.f}};
    std::vector<Prefab> variants;
    variants.reserve(std::size(fire));  // each robot made carries its own list
    // The count has to equal the number of colours above. Sizes grow by 0.4 from 2.5 for
    // Explosion_1 to 4.9 for Explosion_7.
    for (int i = 0; i < 7; ++i)
        variants.push_back(Blast("Explosion_" + std::to_string(i + 1), 2.5f + 0.4f * static_cast<float>(i),
                                 fire[i]));
    return variants;
}

Prefab Blast(std::string name, float size, glm::vec4 color) {
    return {name, [name, size, color]() -> GameObject& {
                GameObject& blast = SceneKit::Solid(name, nullptr, Shape::Sphere, {0, 0, 0},
                                                    glm::vec3(size), color);
                blast.AddComponent<ParticleSystem>().duration = 1.5f;
                // Half a second longer than the particles, so the object is not removed while they
                // still play.
                blast.AddComponent<DespawnAfter>().seconds = 2.f;
                return blast;
            }};
}

Prefab Wreck(std::string name, glm::vec3 size) {
    return {name, [name, size]() -> GameObject& {
                GameObject& wreck = GameObject::Create(name);
                // Raised by half its height so that the cube stands on the root's position: a
                // wreck 0.8 high has its centre at 0.4.
                SceneKit::Solid("Model", &wreck.transform(), Shape::Cube, {0, size.y / 2.f, 0}, size,
                                {0.12f, 0.1f, 0.1f, 1.f});
                wreck.AddComponent<DespawnAfter>().seconds = 12.f;
                return wreck;
            }};
}

// Returns a new controller on each call, so each robot built has its own. The parameter and state
// names are matched as text, and a changed name has to be changed in the transitions too.
AnimatorControllerRef RobotController(RobotKind kind) {
    const KindSetup setup = Setup(kind);
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string("EnemyRobot_") + setup.clip;
    using Type = AnimatorParameter::Type;
    controller->parameters = {{"Idle", Type::Float},         {"StartWalk", Type::Bool},
                              {"Move", Type::Float},         {"Shoot", Type::Bool},
                              {"Reloading", Type::Bool},     {"Electricuted", Type::Bool},
                              {"Dead", Type::Trigger}};
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle_0";
    layer.states = {{"Idle_0", 3.f},
                    {"Idle_1", 3.f},
                    {"Idle_2", 3.f},
                    {"Walk", 1.f},
                    {"Run", 0.7f},
                    {setup.clip, setup.clipLength, true, 1.f, setup.shots},
                    {"Reload", 1.5f},
                    {"KnockDown", 1.5f, false, 1.f, {{0.8f, "DisableThings"}}},
                    {"Dead", 2.f, false}};
    std::vector<AnimatorTransition>& t = layer.transitions;
    // From anywhere: death, and the knock-down while electrocuted.
    t.push_back({"", "Dead", {{"Dead", Mode::If}}});
    // No transition names KnockDown as its start, so from there only the death transition leads to
    // another state.
    t.push_back({"", "KnockDown", {{"Electricuted", Mode::If}}});
    const std::string shoot = setup.clip;
    const AnimatorCondition walking{"StartWalk", Mode::If}, standing{"StartWalk", Mode::IfNot};
    // A Move of exactly 0.5 is neither slow nor fast, so a walking robot stays in the state it is
    // in until the value changes.
    const AnimatorCondition slow{"Move", Mode::Less, 0.5f}, fast{"Move", Mode::Greater, 0.5f};
    const AnimatorCondition shooting{"Shoot", Mode::If}, holding{"Shoot", Mode::IfNot};
    for (int i = 0; i < 3; ++i) {
        const std::string idle = "Idle_" + std::to_string(i);
        // With Shoot and StartWalk both true this row and a walking row match at once; the
        // shooting row is listed first, here and for Walk, Run and Reload.
        t.push_back({idle, shoot, {shooting}});
        t.push_back({idle, "Run", {walking, fast}});
        t.push_back({idle, "Walk", {walking, slow}});
        t.push_back({idle, "Reload", {holding, {"Reloading", Mode::If}}});
        // Each variant owns a band one wide around its number: Idle at 1 lies between 0.5 and 1.5
        // and leads to Idle_1. A variant gets no row to itself, so it is not started over while
        // the value stays in its band.
        for (int j = 0; j < 3; ++j)
            if (j != i)
                t.push_back({idle,
                             "Idle_" + std::to_string(j),
                             {{"Idle", Mode::Greater, static_cast<float>(j) - 0.5f},
                              {"Idle", Mode::Less, static_cast<float>(j) + 0.5f}}});
    }
    for (const char* moving : {"Walk", "Run"}) {
        t.push_back({moving, shoot, {shooting}});
        // Stopping leads to Idle_0 whichever variant played before the walk; the Idle value then
        // picks the variant from there.
        t.push_back({moving, "Idle_0", {standing}});
    }
    t.push_back({"Walk", "Run", {fast}});
    t.push_back({"Run", "Walk", {slow}});
    // The four ways out of shooting all need Shoot to be false. Reloading comes first in the list,
    // because a robot that reloads also meets one of the walking or standing rows.
    t.push_back({shoot, "Reload", {holding, {"Reloading", Mode::If}}});
    t.push_back({shoot, "Run", {holding, walking, fast}});
    t.push_back({shoot, "Walk", {holding, walking, slow}});
    t.push_back({shoot, "Idle_0", {holding, standing}});
    // Reloading turning false does not end this state by itself; Shoot or StartWalk has to be
    // true.
    t.push_back({"Reload", shoot, {shooting}});
    t.push_back({"Reload", "Run", {walking, fast}});
    t.push_back({"Reload", "Walk", {walking, slow}});
    // The name t refers to the transitions inside layer, so nothing may be added through it after
    // this move.
    controller->layers.push_back(std::move(layer));
    return controller;
}

AnimatorControllerRef GunController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "EnemyCarGun";
    controller->parameters = {{"FireGun", AnimatorParameter::Type::Trigger}};
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Ready";
    layer.states = {{"Ready", 1.f}, {"Recoil", 0.3f, false}};
    // The trigger starts the recoil from any state, and the way back to Ready has no condition, so
    // no caller has to reset anything between shots.
    layer.transitions = {{"", "Recoil", {{"FireGun", Mode::If}}, false, 1.f, 0.f, true},
                         {"Recoil", "Ready", {}, true, 1.f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

AnimatorControllerRef FrontWheelController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "FrontWheels";
    AnimatorLayer layer;
    layer.name = "Base Layer";
    // One state with no parameters or transitions: the sway takes no input from the car's real
    // steering.
    layer.states = {{"Steer", 2.f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

}  // namespace rf::enemy_prefabs
