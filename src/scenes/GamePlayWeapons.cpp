#include "effects/DestroyAfterSpecificTime.h"
#include "effects/MuzzleFlash.h"
#include "enemies/WeaponHitRouting.h"
#include "forms/HeliController.h"
#include "forms/JetFunctions.h"
#include "forms/RobotGuns.h"
#include "forms/TankBattleFunctions.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/packages/FireEmitter.h"
#include "platform/packages/WeaponController.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/FormBuilders.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Effects.h"

#include <cmath>
#include <string>

namespace rf::forms {
namespace {

using Shape = PrimitiveShape;

// Where a pair of guns meets, metres ahead of the form.
constexpr float kConverge = 20.f;

// A glowing solid: tracers, flashes.
GameObject& Glow(const char* name, Transform* parent, Shape shape, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    GameObject& object = SceneKit::Solid(name, parent, shape, at, scale, color);
    object.GetComponent<MeshRenderer>()->SetUnlit(true);
    return object;
}

// Where a shot lands: a burst of sparks that clears itself away.
struct HitSparksKind {
    EffectKind kind;
    const char* name;
    float seconds;
};
constexpr HitSparksKind kRoundSparks{EffectKind::Sparks, "HitSparks", 0.6f};
constexpr HitSparksKind kRocketBlast{EffectKind::Blast, "RocketBlast", 1.5f};

// Every shot made is handed its template, so the template holds only a pointer to
// its kind: that fits in the function itself, and making a shot allocates nothing for it.
Prefab HitSparks(const HitSparksKind& what) {
    return {what.name, [kind = &what]() -> GameObject& {
                GameObject& sparks = BuildEffect(nullptr, kind->name, kind->kind, true);
                sparks.AddComponent<DestroyAfterSpecificTime>().time = kind->seconds;
                return sparks;
            }};
}

// The flash at the muzzle, left behind as the shot sets off.
void Flash(GameObject& shot, float size) {
    GameObject& flash = Glow("MuzzleFlash", &shot.transform(), Shape::Sphere, {0, 0, 0}, glm::vec3(size),
                             glm::vec4(1.f, 0.85f, 0.35f, 1.f));
    flash.AddComponent<MuzzleFlash>();
}

// A round of a machine gun: a direct hit with the game's routing on top. It shows as
// a tracer (a streak of light along its flight, long enough to be seen at its
// speed), with a flash where it leaves the gun and sparks where it lands.
Prefab Round() {
    return {"Round", []() -> GameObject& {
                GameObject& round = GameObject::Create("Round");
                Glow("Tracer", &round.transform(), Shape::Capsule, {0, 0, -1.2f}, {0.14f, 1.3f, 0.14f},
                     glm::vec4(1.f, 0.9f, 0.45f, 1.f))
                    .transform()
                    .SetLocalEulerAngles({90.f, 0.f, 0.f});
                Flash(round, 0.45f);
                auto& shot = round.AddComponent<WeaponProjectile>();
                shot.speed = 120.f;
                shot.lifetime = 1.5f;
                shot.hitEffect = HitSparks(kRoundSparks);
                WeaponHitRouting::AddTo(round);
                return round;
            }};
}

// A rocket: it explodes where it hits, hurting everything around through the message.
Prefab Rocket(float radius, GameObject* owner = nullptr, int damage = 10) {
    return {"Rocket", [radius, owner = Ref<GameObject>(owner), damage]() -> GameObject& {
                GameObject& body = GameObject::Create("Rocket");
                // Lying along its flight, a smoke trail behind it.
                SceneKit::Solid("RocketBody", &body.transform(), Shape::Capsule, {0, 0, 0}, {0.3f, 0.6f, 0.3f},
                                glm::vec4(0.8f, 0.8f, 0.85f, 1.f))
                    .transform()
                    .SetLocalEulerAngles({90.f, 0.f, 0.f});
                BuildEffect(&body.transform(), "Trail", EffectKind::Trail, true)
                    .transform()
                    .SetLocalPosition({0, 0, -0.7f});
                Flash(body, 0.8f);
                auto& shot = body.AddComponent<WeaponProjectile>();
                shot.speed = 60.f;
                shot.lifetime = 4.f;
                shot.hitEffect = HitSparks(kRocketBlast);
                shot.explosive = true;
                shot.explosionRadius = radius;
                // A rocket fired by a weapon controller is armed by it; one made by
                // hand (the helicopter's) is armed here.
                if (owner) shot.owner = owner;
                shot.damage = damage;
                return body;
            }};
}

// A weapon controller at a muzzle of the form, with its one weapon in slot 0.
WeaponController& Launcher(std::string name, Transform* parent, glm::vec3 at, Prefab projectile, float rate,
                           int damage) {
    GameObject& muzzle = GameObject::Create(std::move(name), parent);
    muzzle.transform().SetLocalPosition(at);
    // Guns off the middle are turned in a little, so a pair meets what is ahead.
    muzzle.transform().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(-at.x, kConverge)), 0.f});
    auto& controller = muzzle.AddComponent<WeaponController>();
    controller.weapons.push_back({"Weapon", std::move(projectile), false, Ref<Transform>(), rate, damage, 0.f});
    return controller;
}

}  // namespace

void BuildFormWeapons(GameManager& manager) {
    GameObject& robot = *manager.RobotPlayer;
    auto& robotGuns = robot.AddComponent<RobotGuns>();
    robotGuns.MachineGunALauncher = &Launcher("MachineGunA", &robot.transform(), {-0.85f, 1.4f, 0.5f}, Round(), 8.f, 10);
    robotGuns.MachineGunBLauncher = &Launcher("MachineGunB", &robot.transform(), {0.85f, 1.4f, 0.5f}, Round(), 8.f, 10);
    robotGuns.RocketLauncher = &Launcher("RocketLauncher", &robot.transform(), {0.f, 1.6f, 0.8f}, Rocket(5.f), 1.f, 100);

    GameObject& tank = *manager.carPlayer[1];
    auto& tankGuns = tank.AddComponent<TankBattleFunctions>();
    Transform* turret = tank.transform().Find("Turret");
    tankGuns.GunALauncher = &Launcher("GunA", turret, {-0.5f, 0.1f, 1.2f}, Round(), 10.f, 15);
    tankGuns.GunBLauncher = &Launcher("GunB", turret, {0.5f, 0.1f, 1.2f}, Round(), 10.f, 15);
    tankGuns.RocketLauncher = &Launcher("TankCannon", turret, {0.f, 0.f, 2.2f}, Rocket(7.f), 0.7f, 200);

    GameObject& jet = *manager.carPlayer[3];
    auto& jetGuns = jet.AddComponent<JetFunctions>();
    jetGuns.MachineGunALauncher = &Launcher("MachineGunA", &jet.transform(), {-1.2f, 0.9f, 2.f}, Round(), 12.f, 10);
    jetGuns.MachineGunBLauncher = &Launcher("MachineGunB", &jet.transform(), {1.2f, 0.9f, 2.f}, Round(), 12.f, 10);
    jetGuns.RocketLauncher = &Launcher("RocketPod", &jet.transform(), {0.f, 0.5f, 3.8f}, Rocket(6.f), 1.f, 150);

    GameObject& heli = *manager.carPlayer[2];
    heli.GetComponent<HeliController>()->missile = Rocket(6.f, &heli, 150);
}

}  // namespace rf::forms
