/*
 * Builds the four car forms and the bus, each as a tree of objects: a root with a rigid body and
 * one box collider, plain solids for its parts, a component that drives it, and a model put on by
 * WearModel. BuildVehicles makes them one after another, switches them off and hands them to
 * GameManager; all five share one camera, for which each carries its own placement. The order in
 * carPlayer is a contract: BuildFormWeapons reads the tank at 1, the helicopter at 2 and the jet
 * at 3, so it has to run after BuildVehicles.
 */
#include "enemies/MagnitudeCollission.h"
#include "forms/AutoTorvo_Camera.h"
#include "forms/HeliController.h"
#include "forms/HeliPropeller.h"
#include "forms/HeliSounds.h"
#include "forms/ShadowRotConst.h"
#include "forms/TankTracksRotator.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/packages/JetFlightModel.h"
#include "platform/packages/VehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/FormBuilders.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Models.h"

#include <string>

namespace rf::forms {
namespace {

using Shape = PrimitiveShape;

// A vehicle's root with its body: a box collider over the wheels and a body that
// keeps level on the package's wheel springs.
GameObject& VehicleRoot(std::string name, float mass, glm::vec3 boxCenter, glm::vec3 boxSize) {
    GameObject& root = FormRoot(std::move(name));
    auto& body = root.AddComponent<Rigidbody>();
    body.SetMass(mass);
    // Pitch and roll are locked and yaw stays free, so the vehicle can steer but a bump or a
    // ramming cannot tip it over.
    body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    auto& box = root.AddComponent<BoxCollider>();
    // The box stays clear of the ground, which leaves the weight to the springs: its underside is
    // at 0.95 - 0.4 = 0.55 for the sports car and 1.9 - 1.3 = 0.6 for the bus.
    box.SetCenter(boxCenter);
    box.SetSize(boxSize);
    return root;
}

// The car's own camera placement and nitro flame.
void OwnCamera(GameObject& car, VehicleCamera& camera, float distance, float height, float offsetY,
               float flameZ) {
    auto& own = car.AddComponent<AutoTorvo_Camera>();
    own.camera = &camera;
    own.distance = distance;
    own.height = height;
    own.TPSOffsetY = offsetY;
    // flameZ puts the flame behind the tail: the sports car's body ends at -2.1 and its flame sits
    // at -2.3. The turn below lays the upright cylinder along the vehicle.
    own.Nitro = &Effect("NitroFlame", &car.transform(), Shape::Cylinder, {0, 0.7f, flameZ},
                        {0.5f, 0.9f, 0.5f}, kFlame);
    own.Nitro->transform().SetLocalEulerAngles({-90, 0, 0});
}

void Shadow(GameObject& vehicle, glm::vec2 size) {
    // Raised 0.03 above the root's origin, so it does not flicker against the ground, and larger
    // than the body, so a rim shows: 2.4 by 4.6 under a car of 2 by 4.2.
    GameObject& shadow = SceneKit::Solid("Shadow", &vehicle.transform(), Shape::Quad, {0, 0.03f, 0},
                                         {size.x, size.y, 1.f}, glm::vec4(0.f, 0.f, 0.f, 0.45f));
    shadow.GetComponent<MeshRenderer>()->castShadows = false;
    shadow.AddComponent<ShadowRotConst>();
}

// Sets the wheels at the four corners, Wheel1 and Wheel2 at -x, Wheel3 and Wheel4 at x, from back
// to front. A centre at the height of the radius makes them touch y = 0, and the quarter turn
// about z points their axles across the vehicle.
void Wheels(Transform* at, float x, float z, float radius) {
    int wheel = 0;
    for (float side : {-x, x})
        for (float along : {-z, z})
            SceneKit::Solid("Wheel" + std::to_string(++wheel), at, Shape::Cylinder,
                            {side, radius, along}, {radius * 2.f, 0.15f, radius * 2.f}, kDark)
                .transform()
                .SetLocalEulerAngles({0, 0, 90});
}

GameObject& SportsCar(VehicleCamera& camera) {
    GameObject& car = VehicleRoot("Car1", 1200.f, {0, 0.95f, 0}, {2.f, 0.8f, 4.2f});
    Transform* at = &car.transform();
    SceneKit::Solid("Body", at, Shape::Cube, {0, 0.75f, 0}, {2.f, 0.6f, 4.2f}, {0.8f, 0.1f, 0.1f, 1.f});
    SceneKit::Solid("Cabin", at, Shape::Cube, {0, 1.25f, -0.3f}, {1.7f, 0.5f, 2.f}, kGlass);
    AimPoint(at, 1.f);
    Wheels(at, 1.f, 1.4f, 0.35f);
    car.AddComponent<VehicleController>();
    // Ramming hurts enemy robots and traffic cars.
    car.AddComponent<MagnitudeCollission>();
    OwnCamera(car, camera, 7.f, 2.6f, 1.f, -2.3f);
    Shadow(car, {2.4f, 4.6f});
    WearModel(car, BuildSportsCarModel(at, 1));
    return car;
}

GameObject& Tank(VehicleCamera& camera) {
    GameObject& tank = VehicleRoot("Car2", 4000.f, {0, 1.1f, 0}, {2.8f, 1.1f, 4.6f});
    Transform* at = &tank.transform();
    SceneKit::Solid("Hull", at, Shape::Cube, {0, 1.0f, 0}, {2.8f, 0.9f, 4.6f}, {0.3f, 0.4f, 0.25f, 1.f});
    // BuildFormWeapons finds this object by its name right under the root and hangs the guns on
    // it, so the name and the parent have to stay.
    GameObject& turret = SceneKit::Solid("Turret", at, Shape::Cube, {0, 1.75f, -0.2f},
                                         {1.6f, 0.6f, 1.9f}, {0.25f, 0.35f, 0.2f, 1.f});
    AimPoint(at, 1.3f);
    SceneKit::Solid("Tracks", at, Shape::Cube, {0, 0.45f, 0}, {3.f, 0.6f, 4.8f}, kDark)
        .GetComponent<MeshRenderer>()
        ->SetTexture("tank_tracks");
    // The cannon and the two machine guns sit on the turret; the weapons come with
    // the tank's guns.
    GameObject& cannon = SceneKit::Solid("Cannon", &turret.transform(), Shape::Cylinder,
                                         {0, 0, 1.4f}, {0.2f, 1.2f, 0.2f}, kDark);
    cannon.transform().SetLocalEulerAngles({90, 0, 0});
    auto& vehicle = tank.AddComponent<VehicleController>();
    vehicle.motorForce = 9.f;
    vehicle.maxSpeed = 14.f;
    vehicle.turnRate = 1.1f;
    vehicle.wheelPoints[0] = {-1.2f, 0.6f, 1.8f};
    vehicle.wheelPoints[1] = {1.2f, 0.6f, 1.8f};
    vehicle.wheelPoints[2] = {-1.2f, 0.6f, -1.8f};
    vehicle.wheelPoints[3] = {1.2f, 0.6f, -1.8f};
    vehicle.suspensionReach = 1.1f;
    OwnCamera(tank, camera, 10.f, 4.f, 1.5f, -2.6f);
    Shadow(tank, {3.2f, 5.2f});
    // The tank's own model; its tracks scroll as it drives.
    GameObject& model = BuildTankModel(at, 1);
    WearModel(tank, model);
    // Searches the model alone, inactive parts included, so the plain Tracks solid above is not
    // matched. Each track mesh found gets a rotator of its own, and these sit together on the
    // tank's root; a model without the two names gets none.
    for (MeshRenderer* mesh : model.GetComponentsInChildren<MeshRenderer>(true)) {
        if (mesh->gameObject().name != "TrackLeft" && mesh->gameObject().name != "TrackRight") continue;
        auto& rotator = tank.AddComponent<TankTracksRotator>();
        rotator.TankTracks = mesh;
        rotator.OffsetMultiplier = 0.002f;
    }
    return tank;
}

GameObject& Helicopter(VehicleCamera& camera) {
    GameObject& heli = FormRoot("Car3");
    auto& body = heli.AddComponent<Rigidbody>();
    // Light enough that 0.8 of the full engine force lifts it.
    body.SetMass(100.f);
    body.SetAngularDrag(2.f);
    auto& box = heli.AddComponent<BoxCollider>();
    box.SetCenter({0, 0.7f, 0});
    box.SetSize({2.2f, 1.6f, 5.f});
    Transform* at = &heli.transform();
    // The visible body leans for show; the rigid body does not follow it.
    GameObject& shell = GameObject::Create("CopterBody", at);
    // What has to lean goes under the shell: cabin, boom, skids, rotors and model. The aim point,
    // the engine sound and the missile's start hang on the root and stay with the rigid body.
    SceneKit::Solid("Cabin", &shell.transform(), Shape::Sphere, {0, 1.4f, 0.6f}, {2.f, 1.8f, 3.f},
                    {0.95f, 0.8f, 0.1f, 1.f});
    SceneKit::Solid("TailBoom", &shell.transform(), Shape::Cylinder, {0, 1.6f, -2.f},
                    {0.4f, 1.6f, 0.4f}, {0.95f, 0.8f, 0.1f, 1.f})
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    for (float x : {-0.8f, 0.8f})
        SceneKit::Solid(x < 0 ? "SkidLeft" : "SkidRight", &shell.transform(), Shape::Cube,
                        {x, 0.1f, 0.4f}, {0.12f, 0.12f, 3.f}, kDark);
    GameObject::Create("HeliPivot", at);
    AimPoint(at, 1.4f);

    auto rotor = [&](const char* name, glm::vec3 where, glm::vec3 size, HeliPropeller::Type type) {
        GameObject& hub = GameObject::Create(name, &shell.transform());
        hub.transform().SetLocalPosition(where);
        GameObject& blades = SceneKit::Solid("Blades", &hub.transform(), Shape::Cube, {0, 0, 0}, size, kDark);
        auto& spin = hub.AddComponent<HeliPropeller>();
        spin.RotorType = type;
        spin.HeliBlades = &blades.transform();
        spin._heli = &heli;
    };
    rotor("MainRotor", {0, 2.5f, 0.4f}, {7.f, 0.05f, 0.3f}, HeliPropeller::Type::MainRotor);
    rotor("TailRotor", {0.3f, 1.7f, -3.6f}, {0.05f, 1.4f, 0.2f}, HeliPropeller::Type::TailRotor);

    GameObject& engine = GameObject::Create("EngineSound", at);
    auto& sound = engine.AddComponent<AudioSource>();
    sound.clip = AudioClip::Make("heli_engine", 2.f);
    sound.loop = true;
    sound.playOnAwake = true;
    engine.AddComponent<HeliSounds>()._heli = &heli;

    GameObject& muzzle = GameObject::Create("MissileSpawn", at);
    // The collider ends at z = 2.5, so a missile starts 0.1 in front of it and not inside.
    muzzle.transform().SetLocalPosition({0, 0.9f, 2.6f});

    auto& flight = heli.AddComponent<HeliController>();
    flight.copterBody = &shell.transform();
    flight.bulletSpawnPoint = &muzzle.transform();
    // Tied to the mass of 100: 0.8 of 2000 is 1600, against a weight of about 981 at a gravity of
    // 9.81. From a mass of about 163 on, that thrust would no longer lift it.
    flight.MaxEngineForce = 2000.f;
    flight.MaxHeight = 60.f;
    flight.MaxSpeed = 25.f;
    flight.moveSpeed = 400.f;
    OwnCamera(heli, camera, 12.f, 5.f, 1.5f, -4.f);
    WearModel(heli, BuildHelicopterModel(&shell.transform(), 2));
    return heli;
}

GameObject& Jet(VehicleCamera& camera) {
    GameObject& jet = FormRoot("Car4");
    auto& body = jet.AddComponent<Rigidbody>();
    body.SetMass(900.f);
    // With gravity off the jet does not sink on its own, so its height is left to the flight
    // model.
    body.SetUseGravity(false);
    auto& box = jet.AddComponent<BoxCollider>();
    box.SetCenter({0, 0.5f, 0});
    box.SetSize({2.f, 1.2f, 7.f});
    Transform* at = &jet.transform();
    SceneKit::Solid("Fuselage", at, Shape::Capsule, {0, 1.f, 0}, {1.2f, 3.5f, 1.2f}, {0.1f, 0.65f, 0.25f, 1.f})
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    SceneKit::Solid("Wings", at, Shape::Cube, {0, 1.f, -0.3f}, {9.f, 0.12f, 2.2f}, kSteel);
    AimPoint(at, 1.f);
    SceneKit::Solid("Tail", at, Shape::Cube, {0, 1.9f, -3.f}, {0.12f, 1.6f, 1.2f}, kSteel);
    auto& flight = jet.AddComponent<JetFlightModel>();
    flight.speed = 14.f;
    OwnCamera(jet, camera, 14.f, 4.f, 1.5f, -3.8f);
    WearModel(jet, BuildJetModel(&jet.transform(), 3));
    return jet;
}

// Takes no camera: its placement is set in BuildVehicles, without the nitro flame that OwnCamera
// would add.
GameObject& Bus() {
    GameObject& bus = VehicleRoot("Bus", 9000.f, {0, 1.9f, 0}, {2.6f, 2.6f, 9.f});
    Transform* at = &bus.transform();
    SceneKit::Solid("Body", at, Shape::Cube, {0, 1.9f, 0}, {2.6f, 2.6f, 9.f}, {0.95f, 0.75f, 0.1f, 1.f});
    SceneKit::Solid("Windows", at, Shape::Cube, {0, 2.5f, 0}, {2.65f, 0.8f, 8.f}, kGlass);
    AimPoint(at, 1.8f);
    Wheels(at, 1.2f, 3.2f, 0.5f);
    auto& vehicle = bus.AddComponent<VehicleController>();
    vehicle.motorForce = 8.f;
    vehicle.maxSpeed = 20.f;
    vehicle.turnRate = 0.9f;
    vehicle.wheelPoints[0] = {-1.2f, 0.6f, 3.2f};
    vehicle.wheelPoints[1] = {1.2f, 0.6f, 3.2f};
    vehicle.wheelPoints[2] = {-1.2f, 0.6f, -3.2f};
    vehicle.wheelPoints[3] = {1.2f, 0.6f, -3.2f};
    vehicle.suspensionReach = 1.1f;
    bus.AddComponent<MagnitudeCollission>();
    Shadow(bus, {3.f, 9.6f});
    WearModel(bus, BuildBusModel(at));
    return bus;
}

}  // namespace

void BuildVehicles(GameManager& manager, VehicleCamera& camera) {
    // The list is evaluated from left to right and push_back appends, so these become 0 to 3 when
    // carPlayer starts empty. On a second call the new forms would land at 4 to 7.
    for (GameObject* car : {&SportsCar(camera), &Tank(camera), &Helicopter(camera), &Jet(camera)}) {
        car->SetActive(false);
        manager.carPlayer.push_back(car);
    }
    GameObject& bus = Bus();
    // The bus is long and tall: the car camera's own placement for it, further back
    // and higher, so the whole bus stays in the picture.
    auto& view = bus.AddComponent<AutoTorvo_Camera>();
    view.camera = &camera;
    view.distance = 14.f;
    view.height = 5.5f;
    view.TPSOffsetY = 1.8f;
    bus.SetActive(false);
    manager.busPlayer = &bus;
}

}  // namespace rf::forms
