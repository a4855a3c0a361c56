/*
 * Defines the recipes for the enemies that chase in vehicles: the ground car, the hover car and
 * the droid. A Prefab pairs a name with a function that assembles a new object when run, so
 * nothing exists until then. BuildChaser makes the common part and returns a Chaser, whose
 * pointers let the later steps set health, add wheels or rotors and put on the model. The root
 * carries the agent and the colliders, while the hull below it carries what is seen and is the
 * part that gets lifted.
 */
#include "enemies/CarDamageAi.h"
#include "enemies/DamageManager_Car.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyMissileObject.h"
#include "enemies/FlyingHeight.h"
#include "level/SpawnLocation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/EnemyMapMarker.h"
#include "platform/packages/LookAtRotator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "scenes/EnemyPrefabs.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Models.h"

namespace rf::enemy_prefabs {
namespace {

using Shape = PrimitiveShape;
constexpr glm::vec4 kGunMetal{0.2f, 0.2f, 0.22f, 1.f};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.08f, 1.f};

// The shot flies without gravity, so nothing here bends its path down, and its sphere is a
// trigger, so it reports what it meets without pushing it.
Prefab Missile() {
    return {"EnemyMissile", [] () -> GameObject& {
                GameObject& missile = GameObject::Create("EnemyMissile");
                missile.tag = "FlyingBullet";
                missile.layer = kEnemyShotLayer;
                auto& body = missile.AddComponent<Rigidbody>();
                body.SetUseGravity(false);
                auto& sphere = missile.AddComponent<SphereCollider>();
                sphere.SetRadius(0.35f);
                sphere.SetIsTrigger(true);
                missile.AddComponent<EnemyMissileObject>().HitParticles =
                    Blast("MissileHit", 1.2f, {1.f, 0.5f, 0.2f, 1.f});
                SceneKit::Solid("Model", &missile.transform(), Shape::Capsule, {0, 0, 0},
                                {0.3f, 0.3f, 0.9f}, {0.85f, 0.85f, 0.8f, 1.f})
                    .transform()
                    .SetLocalEulerAngles({90, 0, 0});
                return missile;
            }};
}

// What a chasing car and a flier share: body, trigger, agent, the chasing AI with its
// gun, health and the receiver of the player's weapons. `lift` raises the hull.
struct Chaser {
    // Set from the start; the other three pointers stay null until BuildChaser has made what they
    // point to.
    GameObject* root;
    // Parent of the body, gun, muzzle, wheels and health bar, so raising this one transform raises
    // them together.
    Transform* hull;
    EnemyCarAI* ai;
    // BuildChaser sets no hit points, so each recipe has to do that through this pointer.
    CarDamageAi* health;
};

// Returns with all four pointers filled. Hit points, wheels or rotors and the model are left to
// the caller. `trigger` is the radius of the trigger sphere.
Chaser BuildChaser(const std::string& name, glm::vec4 paint, float lift, float trigger) {
    GameObject& root = GameObject::Create(name);
    root.tag = "Enemy";
    root.layer = kEnemyLayer;
    Chaser c{&root, nullptr, nullptr, nullptr};
    GameObject& model = GameObject::Create("Model", &root.transform());
    // Only the hull goes up; the root stays at the height where the agent moves it.
    model.transform().SetLocalPosition({0, lift, 0});
    c.hull = &model.transform();

    // Kinematic, so forces do not move the root and compete with the agent for its position.
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& box = root.AddComponent<BoxCollider>();
    // The box is centred half its height above the hull's origin, so its underside is level with
    // it: a lift of 6 gives a centre of 6.7 and a span from 6 to 7.4, a lift of 0 a span from 0 to
    // 1.4.
    box.SetCenter({0, lift + 0.7f, 0});
    box.SetSize({2.2f, 1.4f, 4.4f});
    // No centre is given, so unlike the box this sphere does not go up with `lift`.
    auto& zone = root.AddComponent<SphereCollider>();
    zone.SetIsTrigger(true);
    zone.SetRadius(trigger);
    // Ground cars go without this component. A flier hands over both the hull and the box, because
    // both were raised and must stay at the same height for hits to match what is seen.
    if (lift > 0.f) {
        auto& flying = root.AddComponent<FlyingHeight>();
        flying.hull = c.hull;
        flying.body = &box;
        flying.height = lift;
    }
    auto& agent = root.AddComponent<NavMeshAgent>();
    agent.SetRadius(1.2f);
    agent.SetHeight(1.8f);
    agent.SetSpeed(9.f);
    agent.SetAcceleration(10.f);
    agent.SetAngularSpeed(180.f);
    root.AddComponent<AudioSource>();
    root.AddComponent<SpawnLocation>();
    AddEnemyMarker(root);

    SceneKit::Solid("Body", c.hull, Shape::Cube, {0, 0.6f, 0}, {2.f, 0.8f, 4.2f}, paint);
    SceneKit::Solid("Cabin", c.hull, Shape::Cube, {0, 1.2f, -0.4f}, {1.6f, 0.5f, 1.8f},
                    {0.1f, 0.1f, 0.15f, 1.f});
    GameObject& gun = SceneKit::Solid("Gun", c.hull, Shape::Cylinder, {0, 1.6f, 0.6f},
                                      {0.35f, 0.6f, 0.35f}, kGunMetal);
    // The cylinder's long side is its y scale of 0.6; the quarter turn about x lays it along z, in
    // line with the muzzle.
    gun.transform().SetLocalEulerAngles({90, 0, 0});
    auto& gunAnimator = gun.AddComponent<Animator>();
    gunAnimator.controller = GunController();
    // A child of the hull and not of the gun, so the gun's turn, scale and animation leave it
    // alone. The box ends at z 2.2, and a missile of radius 0.35 centred at 2.6 reaches back to
    // 2.25, just clear of it.
    GameObject& muzzle = GameObject::Create("MissileMuzzle", c.hull);
    muzzle.transform().SetLocalPosition({0, 1.6f, 2.6f});

    auto& ai = root.AddComponent<EnemyCarAI>();
    ai.EnemyMissileLocation = &muzzle.transform();
    ai.EnemyMissile = Missile();
    ai.EnemyMissileFireRate = 2.f;
    ai.GunAnimator = &gunAnimator;
    ai.raysound = AudioClip::Make("enemy_car_shot", 0.6f);
    c.ai = &ai;

    auto& health = root.AddComponent<CarDamageAi>();
    health.blast = {Blast("CarBlast", 3.f, {1.f, 0.45f, 0.1f, 1.f})};
    health.Effectblast = Explosions();
    // The wreck's name comes from the enemy's, so a car called "Van" leaves "Van_Wreck".
    health.destroyedCar = Wreck(name + "_Wreck", {2.f, 0.9f, 4.2f});
    GameObject& bar = GameObject::Create("HealthBar", c.hull);
    bar.transform().SetLocalPosition({0, 2.6f, 0});
    auto& fill = bar.AddComponent<Image>();
    fill.color = {0.9f, 0.1f, 0.1f, 1.f};
    health.healthbar = &fill;
    c.health = &health;
    root.AddComponent<DamageManager_Car>().enmy = &health;
    return c;
}

// Front wheels: steered by their animation while driving, by look-at rotators toward
// the player while the car halts to fire.
void FrontWheels(Chaser& c) {
    // Needs the hull and the AI, so it can run only on a Chaser that BuildChaser has returned.
    GameObject& axle = GameObject::Create("FrontWheels", c.hull);
    axle.transform().SetLocalPosition({0, 0.35f, 1.4f});
    auto& steering = axle.AddComponent<Animator>();
    steering.controller = FrontWheelController();
    for (float x : {-1.f, 1.f}) {
        // An unturned holder for the tyre: the rotator turns the holder, while the quarter turn
        // that sets the cylinder on its side stays on the child.
        GameObject& wheel = GameObject::Create(x < 0 ? "WheelLeft" : "WheelRight", &axle.transform());
        wheel.transform().SetLocalPosition({x, 0, 0});
        SceneKit::Solid("Tyre", &wheel.transform(), Shape::Cylinder, {0, 0, 0}, {0.7f, 0.15f, 0.7f},
                        kTyre)
            .transform()
            .SetLocalEulerAngles({0, 0, 90});
        // Starts disabled so that the rotator and the steering animation do not both turn the
        // wheel from the outset.
        wheel.AddComponent<LookAtRotator>().SetEnabled(false);
    }
    // Rear wheels never steer, so they sit directly on the hull without holder, rotator or
    // animator.
    for (float x : {-1.f, 1.f})
        SceneKit::Solid("RearWheel", c.hull, Shape::Cylinder, {x, 0.35f, -1.4f}, {0.7f, 0.15f, 0.7f}, kTyre)
            .transform()
            .SetLocalEulerAngles({0, 0, 90});
    c.ai->FrontWheelAnimator = &steering;
}

}  // namespace

// The function keeps its own copy of `look`, since it may run long after the caller's reference
// has gone.
Prefab FlyingEnemy(const EnemyKind& look, bool droid) {
    return {look.name, [look, droid]() -> GameObject& {
                Chaser c = BuildChaser(look.name, look.color, 6.f, 20.f);
                c.ai->droid = droid;
                c.health->health = static_cast<float>(look.health);
                if (droid) {
                    // A droid has rotors where a car has wheels.
                    for (float x : {-1.5f, 1.5f})
                        SceneKit::Solid("Rotor", c.hull, Shape::Cylinder, {x, 1.1f, 0},
                                        {1.6f, 0.05f, 1.6f}, kGunMetal);
                } else {
                    // A hover car: paid without replacement of the ground enemies.
                    c.health->carenemy = true;
                    // Only this branch gives the AI a front wheel animator; for a droid that
                    // pointer is left as it was.
                    FrontWheels(c);
                }
                WearModel(*c.root, droid ? BuildDroidModel(c.hull) : BuildEnemyCarModel(c.hull));
                return *c.root;
            }};
}

// A lift of 0 leaves out FlyingHeight. Hit points are fixed here, while fliers take theirs from
// their EnemyKind.
Prefab EnemyCar(std::string name, glm::vec4 paint) {
    return {name, [name, paint]() -> GameObject& {
                Chaser c = BuildChaser(name, paint, 0.f, 16.f);
                c.health->health = 60.f;
                FrontWheels(c);
                WearModel(*c.root, BuildEnemyCarModel(c.hull));
                return *c.root;
            }};
}

}  // namespace rf::enemy_prefabs
