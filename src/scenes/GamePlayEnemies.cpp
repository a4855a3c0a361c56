/*
 * Builds what a level holds to fight or wreck: enemy prefabs handed to the manager, and the cars,
 * gates, towers and traffic loops that stand in each level. BuildEnemyTemplates fills the
 * manager's lists and counters from the content. BuildLevelEnemies sets the collision rules, then
 * walks the level objects and the content's layouts side by side and gives each pair to
 * FurnishLevel, which picks a helper by vehicle or hazard kind. The car helpers share one shell
 * and differ in the tag and the damage component they put on it.
 */
#include "enemies/CarDamageNew.h"
#include "enemies/DamageManager.h"
#include "enemies/DamageManager_TrafficCar.h"
#include "enemies/DestroyBlastEnemies.h"
#include "enemies/LaserDestroyer.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "enemies/TrafficCarSpawner.h"
#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/EnemyPrefabs.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"

namespace rf {
namespace {

using namespace enemy_prefabs;
using Shape = PrimitiveShape;

// The place in the list goes into each prefab through KindAt along with the kind, so the order of
// the content's list matters as well as its entries. An empty list gives an empty set.
std::vector<Prefab> RobotSet(const std::vector<EnemyKind>& kinds) {
    std::vector<Prefab> set;
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i)
        set.push_back(EnemyRobot(kinds[static_cast<size_t>(i)], KindAt(i)));
    return set;
}

// A traffic car's explosion: the blast that throws what is near about.
Prefab TrafficBlast() {
    // Nothing is built here: the prefab holds a name and a function that makes the object when
    // called. The function captures nothing, so it can be kept after this call returns.
    return {"TrafficBlast", [] () -> GameObject& {
                GameObject& blast = SceneKit::Solid("TrafficBlast", nullptr, Shape::Sphere, {0, 1, 0},
                                                    glm::vec3(3.5f), {1.f, 0.55f, 0.15f, 1.f});
                blast.AddComponent<ParticleSystem>().duration = 1.5f;
                auto& push = blast.AddComponent<DestroyBlastEnemies>();
                // The push radius is set apart from the ball's scale of 3.5; resizing one does not
                // resize the other.
                push.radius = 6.f;
                push.power = 12.f;
                return blast;
            }};
}

// The shell the car helpers start from. The root carries position, yaw and collider, while the
// visible boxes hang under a "Model" child. Callers add the tag and the damage component to the
// returned root. `at` and `yaw` are local to `parent`.
GameObject& CarBody(std::string name, Transform* parent, glm::vec3 at, float yaw, glm::vec4 paint) {
    GameObject& car = GameObject::Create(std::move(name), parent);
    car.transform().SetLocalPosition(at);
    car.transform().SetLocalRotation(SceneKit::Yaw(yaw));
    GameObject& model = GameObject::Create("Model", &car.transform());
    SceneKit::Solid("Body", &model.transform(), Shape::Cube, {0, 0.6f, 0}, {2.f, 0.8f, 4.2f}, paint);
    SceneKit::Solid("Cabin", &model.transform(), Shape::Cube, {0, 1.25f, -0.3f}, {1.7f, 0.6f, 2.f},
                    {0.4f, 0.6f, 0.8f, 1.f});
    // The box is 1.6 high and centred at 0.8, so it runs from 0 to 1.6 and the car rests on its
    // own origin. ParkedEnemyVehicle repeats these numbers for its navmesh obstacle.
    auto& box = car.AddComponent<BoxCollider>();
    box.SetCenter({0, 0.8f, 0});
    box.SetSize({2.f, 1.6f, 4.2f});
    return car;
}

// A parked traffic car: the weapons' simple target (20 hit points, 50 points).
void TrafficCar(Transform* level, glm::vec3 at, float yaw, glm::vec4 paint) {
    GameObject& car = CarBody("TrafficCar", level, at, yaw, paint);
    car.tag = "TrafficCar";
    auto& damage = car.AddComponent<DamageManager>();
    damage.Effect = TrafficBlast();
    damage.destroyedvehicle = Wreck("TrafficCar_Wreck", {2.f, 0.9f, 4.2f});
}

// Traffic from the object pool driving a loop of the layout's streets: its cars
// spread evenly along the loop, each brought back a while after it is destroyed.
void PooledTraffic(Transform* level, const TrafficRoute& route, int index) {
    // The spawner object sits under the level and owns the places made below as children. A route
    // that asks for cars needs at least one waypoint, because each place starts from the first
    // one.
    GameObject& spawnerObject = GameObject::Create("TrafficSpawner_" + std::to_string(index + 1), level);
    auto& spawner = spawnerObject.AddComponent<TrafficCarSpawner>();
    const glm::vec4 paint = index % 2 ? glm::vec4(0.8f, 0.2f, 0.6f, 1.f) : glm::vec4(0.2f, 0.7f, 0.6f, 1.f);
    // The paint is captured by value: the spawner keeps this function after the local variable is
    // gone.
    spawner.car = {"PooledTrafficCar", [paint]() -> GameObject& {
                       GameObject& car = CarBody("PooledTrafficCar", nullptr, {0, 0, 0}, 0, paint);
                       car.tag = "TrafficCar";
                       // Moved by its driver, not by forces: a kinematic body, which
                       // also keeps it out of the navmesh.
                       car.AddComponent<Rigidbody>().SetIsKinematic(true);
                       auto& damage = car.AddComponent<DamageManager>();
                       damage.Effect = TrafficBlast();
                       damage.destroyedvehicle = Wreck("TrafficCar_Wreck", {2.f, 0.9f, 4.2f});
                       return car;
                   }};
    spawner.route = route.waypoints;
    // Places at equal distances along the closed loop.
    float length = 0.f;
    // The modulo joins the last waypoint back to the first, so the closing leg counts in the
    // length too.
    const size_t n = route.waypoints.size();
    for (size_t i = 0; i < n; ++i)
        length += glm::distance(route.waypoints[i], route.waypoints[(i + 1) % n]);
    for (int car = 0; car < route.cars; ++car) {
        // Dividing by the number of cars, not by one less, keeps the last car off the first one's
        // place on a closed loop. With a length of 300 and 3 cars the distances are 0, 100 and
        // 200. With no cars the loop body never runs, so there is no division by zero.
        float along = length * static_cast<float>(car) / static_cast<float>(route.cars);
        // Stays as the answer if rounding leaves `along` slightly beyond the last leg.
        glm::vec3 at = route.waypoints.front();
        // Walks the legs, taking each passed leg off the distance. On legs of 100, 50, 100 and 50,
        // a distance of 200 becomes 100 after the first leg and 50 after the second, which lands
        // halfway along the third.
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 a = route.waypoints[i], b = route.waypoints[(i + 1) % n];
            const float leg = glm::distance(a, b);
            if (along <= leg) {
                // Two equal waypoints in a row make a leg of length 0; the test avoids dividing by
                // it.
                at = leg > 0.f ? a + (b - a) * (along / leg) : a;
                break;
            }
            along -= leg;
        }
        spawner.points.emplace_back(&SceneKit::Place("TrafficPlace_" + std::to_string(car + 1),
                                                     &spawnerObject.transform(), MapPoint{at, 0.f})
                                         .transform());
    }
}

// A traffic car with hit points of its own (100 points).
void ArmouredTrafficCar(Transform* level, glm::vec3 at, float yaw) {
    // Same tag as the plain traffic car but another damage component, with its hit points set here
    // instead of left at the component's default.
    GameObject& car = CarBody("ArmouredTrafficCar", level, at, yaw, {0.3f, 0.3f, 0.35f, 1.f});
    car.tag = "TrafficCar";
    auto& damage = car.AddComponent<DamageManager_TrafficCar>();
    damage.temphp = 60;
    damage.Effect = TrafficBlast();
    damage.destroyedvehicle = Wreck("ArmouredTrafficCar_Wreck", {2.f, 0.9f, 4.2f});
}

void DestructibleCar(Transform* level, glm::vec3 at, float yaw) {
    GameObject& car = CarBody("DestructibleCar", level, at, yaw, {0.7f, 0.4f, 0.1f, 1.f});
    // Tagged apart from the traffic cars, so code that chooses by tag does not count this one
    // among them. FurnishLevel builds it for a hazard of kind Blast, not for a vehicle.
    car.tag = "Barrel";
    auto& damage = car.AddComponent<CarDamageNew>();
    damage.blast = Blast("CarBlast", 3.f, {1.f, 0.45f, 0.1f, 1.f});
    damage.destroyedCar = Wreck("DestructibleCar_Wreck", {2.f, 0.9f, 4.2f});
}

// A parked enemy car that leaves only its wreck.
void ParkedEnemyVehicle(Transform* level, glm::vec3 at, float yaw) {
    GameObject& car = CarBody("ParkedEnemyVehicle", level, at, yaw, {0.35f, 0.05f, 0.05f, 1.f});
    car.tag = "Vehicle";
    // Same centre and size as the collider made in CarBody; change both together or the hole in
    // the navmesh no longer fits the car.
    auto& obstacle = car.AddComponent<NavMeshObstacle>();
    obstacle.center = {0, 0.8f, 0};
    obstacle.size = {2.f, 1.6f, 4.2f};
    car.AddComponent<MuscleCarHealthFunctionality>().DestroyedCar =
        Wreck("ParkedEnemyVehicle_Wreck", {2.f, 0.9f, 4.2f});
}

// A gun tower: explodes where it stands and pays nothing.
void GunTower(Transform* level, glm::vec3 at) {
    GameObject& tower = GameObject::Create("GunTower", level);
    tower.tag = "Enemy";
    tower.layer = kEnemyLayer;
    tower.transform().SetLocalPosition(at);
    GameObject& model = GameObject::Create("Model", &tower.transform());
    SceneKit::Solid("Base", &model.transform(), Shape::Cylinder, {0, 2, 0}, {2.f, 2.f, 2.f},
                    {0.4f, 0.4f, 0.45f, 1.f});
    SceneKit::Solid("Turret", &model.transform(), Shape::Cube, {0, 4.5f, 0}, {1.6f, 1.f, 2.4f},
                    {0.3f, 0.05f, 0.05f, 1.f});
    GameObject& canvas = GameObject::Create("HealthCanvas", &tower.transform());
    canvas.transform().SetLocalPosition({0, 5.8f, 0});
    // The tower has two colliders of the same type: this solid one, from 0 to 5 in height, and a
    // wide trigger. Looking one up by type could not tell them apart, so each is handed to the
    // health component by its own field.
    auto& body = tower.AddComponent<BoxCollider>();
    body.SetCenter({0, 2.5f, 0});
    body.SetSize({2.f, 5.f, 2.f});
    auto& zone = tower.AddComponent<BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({20.f, 10.f, 20.f});
    tower.AddComponent<AudioSource>();
    // The component the parked enemy car uses, here switched to its tower mode and given a blast
    // and a sound instead of a wreck.
    auto& health = tower.AddComponent<MuscleCarHealthFunctionality>();
    health.EnemyHealth = 300.f;
    health.TowerGun = true;
    health.HealthCanvas = &canvas;
    health.BodyCollider = &body;
    health.TriggerCollider = &zone;
    health.BlastObject = Blast("TowerBlast", 6.f, {1.f, 0.4f, 0.1f, 1.f});
    health.BlastSound = AudioClip::Make("tower_blast", 1.5f);
}

// A laser gate across a street.
void Laser(Transform* level, glm::vec3 at, glm::vec3 size, float yaw) {
    GameObject& gate = SceneKit::Solid("LaserGate", level, Shape::Cube, at, size,
                                       {1.f, 0.1f, 0.1f, 0.7f});
    gate.transform().SetLocalRotation(SceneKit::Yaw(yaw));
    auto& beam = gate.AddComponent<BoxCollider>();
    // A trigger reports what enters it without blocking it, so the gate does not stop bodies like
    // a wall.
    beam.SetIsTrigger(true);
    gate.AddComponent<LaserDestroyer>();
}

// What stands in a level besides the spawned enemies, as its layout has it: its
// vehicles, its hazards and its traffic loops. Level objects are shown only while in
// play, so their colliders join the navmesh when their level is shown.
void FurnishLevel(Transform* level, const LayoutData& layout, int index) {
    const glm::vec4 paints[] = {{0.85f, 0.85f, 0.9f, 1.f}, {0.2f, 0.45f, 0.8f, 1.f},
                                {0.9f, 0.75f, 0.2f, 1.f}};
    int number = 0;
    for (const LayoutVehicle& vehicle : layout.vehicles) {
        const glm::vec3 at = vehicle.place.position;
        const float yaw = vehicle.place.yaw;
        switch (vehicle.kind) {
            case LayoutVehicle::Kind::Parked:
                // Only parked cars advance `number`, so other vehicles between them do not skip a
                // colour. The level index shifts the start: in level 1 the first three parked cars
                // take paints 1, 2 and 0.
                TrafficCar(level, at, yaw, paints[(index + number++) % 3]);
                break;
            case LayoutVehicle::Kind::Armoured: ArmouredTrafficCar(level, at, yaw); break;
            case LayoutVehicle::Kind::ParkedEnemy: ParkedEnemyVehicle(level, at, yaw); break;
            case LayoutVehicle::Kind::EnemyCar: {
                // Built in place, as part of the scene (a copy made now would wake early).
                GameObject& car = EnemyCar("EnemyCar", {0.6f, 0.05f, 0.1f, 1.f}).build();
                // With false the car keeps its local values instead of its world placement; the
                // next lines then place it in the level's own space.
                car.transform().SetParent(level, false);
                car.transform().SetLocalPosition(at);
                car.transform().SetLocalRotation(SceneKit::Yaw(yaw));
                break;
            }
        }
    }
    for (const LayoutHazard& hazard : layout.hazards) {
        switch (hazard.kind) {
            case LayoutHazard::Kind::Laser: {
                Laser(level, hazard.place.position, hazard.size, hazard.place.yaw);
                break;
            }
            // Only the position is used for a tower; a yaw in the layout has no effect on it.
            case LayoutHazard::Kind::GunTower: GunTower(level, hazard.place.position); break;
            case LayoutHazard::Kind::Blast:
                DestructibleCar(level, hazard.place.position, hazard.place.yaw);
                break;
        }
    }
    // Counts from 0 again in each level. It numbers the spawner's name and alternates the paint,
    // so neighbouring loops in one level differ in colour.
    int route = 0;
    for (const TrafficRoute& loop : layout.traffic) PooledTraffic(level, loop, route++);
}

}  // namespace

// Every list is replaced rather than added to, so a second call does not double the enemies.
void BuildEnemyTemplates(GameManager& manager, const LevelContent& content) {
    manager.enemies = RobotSet(content.enemies);
    manager.FreeModeEnemies = RobotSet(content.FreeModeEnemies);
    manager.Advancedmode_enemies_1 = RobotSet(content.Advancedmode_enemies_1);
    manager.Advancedmode_enemies_2 = RobotSet(content.Advancedmode_enemies_2);
    manager.Advancedmode_enemies_3 = RobotSet(content.Advancedmode_enemies_3);
    manager.FlyingEnemy.clear();
    // Only the first flying enemy is built with the flag set to true.
    for (int i = 0; i < static_cast<int>(content.FlyingEnemy.size()); ++i)
        manager.FlyingEnemy.push_back(FlyingEnemy(content.FlyingEnemy[static_cast<size_t>(i)], i == 0));
    manager.enemyCounter = content.enemyCounter;
    manager.advancedCounter1 = content.advancedCounter1;
    manager.advancedCounter2 = content.advancedCounter2;
    manager.advancedCounter3 = content.advancedCounter3;
}

void BuildLevelEnemies(GameManager& manager, const LevelContent& content) {
    // The layer rules belong to the whole physics world, not to one level, so they are set before
    // the check for level objects and hold even when there are none.
    PhysicsWorld& physics = Engine::Current().BuildTarget().System<PhysicsWorld>();
    // Enemies do not hear one another in their detection spheres (the crowd keeps them
    // apart), and their shots pass through them and each other.
    physics.IgnoreLayerCollision(kEnemyLayer, kEnemyLayer, true);
    physics.IgnoreLayerCollision(kEnemyLayer, kEnemyShotLayer, true);
    physics.IgnoreLayerCollision(kEnemyShotLayer, kEnemyShotLayer, true);
    if (!manager.Levels) return;
    int index = 0;
    for (Transform* level : manager.Levels->transform().children()) {
        // Level objects and layouts are paired by order. Extra level objects stay unfurnished and
        // extra layouts are ignored. FurnishLevel adds things under the level itself, so the list
        // of children being walked here does not change.
        if (index >= static_cast<int>(content.levels.size())) break;
        FurnishLevel(level, content.levels[static_cast<size_t>(index)].layout, index);
        ++index;
    }
}

}  // namespace rf
