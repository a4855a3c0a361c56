// Each level object's own arrangement, built hidden under it from its layout in the
// content file: the level shows it, and builds its navmesh from it, when it plays.

#include "effects/WaterMover.h"
#include "forms/TreeDamage.h"
#include "forms/TreePickup.h"
#include "level/Checkpoint.h"
#include "level/EnteringDanceArea.h"
#include "level/FallRecovery.h"
#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "level/ObjectSpawner.h"
#include "level/OutOfPlay.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"
#include "progress/ProgressRules.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace rf {
namespace {

using Shape = PrimitiveShape;

constexpr float kWallThickness = 2.f;
constexpr float kWallHeight = 4.f;       // what a player sees of the edge
constexpr float kBarrierHeight = 240.f;  // what holds every form, flying ones too
constexpr float kApron = 80.f;           // ground drawn beyond the edge, so no void shows
constexpr float kPondDepth = 1.2f;       // the kerb round the water stops walkers and cars

// The look of each district: ground, streets, buildings.
struct DistrictLook {
    glm::vec4 ground, street, building;
};

DistrictLook LookOf(const std::string& district) {
    if (district == "park")
        return {{0.3f, 0.52f, 0.26f, 1.f}, {0.55f, 0.5f, 0.4f, 1.f}, {0.7f, 0.62f, 0.5f, 1.f}};
    if (district == "streets")
        return {{0.36f, 0.36f, 0.38f, 1.f}, {0.18f, 0.18f, 0.2f, 1.f}, {0.62f, 0.5f, 0.42f, 1.f}};
    if (district == "junction")
        return {{0.42f, 0.4f, 0.33f, 1.f}, {0.15f, 0.15f, 0.17f, 1.f}, {0.5f, 0.55f, 0.6f, 1.f}};
    if (district == "rooftops")
        return {{0.3f, 0.32f, 0.36f, 1.f}, {0.16f, 0.16f, 0.2f, 1.f}, {0.45f, 0.5f, 0.62f, 1.f}};
    return {{0.55f, 0.52f, 0.45f, 1.f}, {0.1f, 0.1f, 0.11f, 1.f}, {0.68f, 0.64f, 0.58f, 1.f}};
}

NavMeshBuildSettings LevelNavMesh() {
    // Coarse cells are enough for streets and blocks, and keep the level start short.
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.6f;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    return settings;
}

// Ground that holds everything inside the edge, with a solid slab under it, and the
// same ground drawn (not solid) far past the edge.
void Ground(Transform* at, const LayoutData& layout, const DistrictLook& look) {
    const glm::vec2 b = layout.bounds + glm::vec2(kWallThickness);
    GameObject& ground = SceneKit::Solid("Ground", at, Shape::Plane, {0, 0, 0},
                                         {b.x / 5.f, 1.f, b.y / 5.f}, look.ground);
    // A plane is 10 x 10 before scaling; the slab is deep so nothing fast goes through.
    auto& slab = ground.AddComponent<BoxCollider>();
    slab.SetCenter({0, -2.f, 0});
    slab.SetSize({10, 4.f, 10});
    const glm::vec2 outer = layout.bounds + glm::vec2(kApron);
    SceneKit::Solid("Apron", at, Shape::Plane, {0, -0.05f, 0}, {outer.x / 5.f, 1.f, outer.y / 5.f},
                    look.ground * glm::vec4(0.85f, 0.85f, 0.85f, 1.f));
}

// The closed edge: a low wall a player sees, and above it a barrier up to the sky that
// holds the flying forms too, with a lid over all. The barrier and the lid stay out
// of the navmesh (the wall keeps enemies in).
void Edge(Transform* at, const LayoutData& layout, const DistrictLook& look) {
    GameObject& edge = GameObject::Create("Edge", at);
    const glm::vec2 b = layout.bounds;
    const float t = kWallThickness;
    struct Side {
        const char* name;
        glm::vec3 centre, size;
    };
    const Side sides[] = {
        {"North", {0, 0, b.y + t / 2}, {2 * (b.x + t), 0, t}},
        {"South", {0, 0, -b.y - t / 2}, {2 * (b.x + t), 0, t}},
        {"East", {b.x + t / 2, 0, 0}, {t, 0, 2 * (b.y + t)}},
        {"West", {-b.x - t / 2, 0, 0}, {t, 0, 2 * (b.y + t)}},
    };
    for (const Side& side : sides) {
        GameObject& wall = SceneKit::Solid(
            std::string("Wall") + side.name, &edge.transform(), Shape::Cube,
            side.centre + glm::vec3(0, kWallHeight / 2, 0), {side.size.x, kWallHeight, side.size.z},
            look.building * glm::vec4(0.7f, 0.7f, 0.7f, 1.f));
        wall.AddComponent<BoxCollider>();
        GameObject& barrier =
            GameObject::Create(std::string("Barrier") + side.name, &edge.transform());
        barrier.transform().SetLocalPosition(side.centre + glm::vec3(0, kBarrierHeight / 2, 0));
        auto& box = barrier.AddComponent<BoxCollider>();
        box.SetSize({side.size.x, kBarrierHeight, side.size.z});
        box.SetNavigationStatic(false);
    }
    GameObject& lid = GameObject::Create("Sky", &edge.transform());
    lid.transform().SetLocalPosition({0, kBarrierHeight + t / 2, 0});
    auto& box = lid.AddComponent<BoxCollider>();
    box.SetSize({2 * (b.x + t), t, 2 * (b.y + t)});
    box.SetNavigationStatic(false);
}

void Buildings(Transform* at, const LayoutData& layout, const DistrictLook& look) {
    GameObject& group = GameObject::Create("Buildings", at);
    int number = 0;
    for (const LayoutBox& box : layout.buildings) {
        const float tint = 0.06f * static_cast<float>(number % 4);
        SceneKit::Solid("Building_" + std::to_string(++number), &group.transform(), Shape::Cube,
                        {box.at.x, box.size.y / 2.f, box.at.y}, box.size,
                        look.building + glm::vec4(tint, tint * 0.5f, -tint, 0.f))
            .AddComponent<BoxCollider>();
    }
}

// Streets drawn under the traffic's loops, so a player sees where the cars go.
void Streets(Transform* at, const LayoutData& layout, const DistrictLook& look) {
    GameObject& group = GameObject::Create("Streets", at);
    int number = 0;
    for (const TrafficRoute& route : layout.traffic)
        for (size_t i = 0; i < route.waypoints.size(); ++i) {
            const glm::vec3 a = route.waypoints[i];
            const glm::vec3 b = route.waypoints[(i + 1) % route.waypoints.size()];
            const glm::vec3 d = b - a;
            const float length = glm::length(glm::vec2(d.x, d.z)) + 8.f;
            GameObject& street = SceneKit::Solid(
                "Street_" + std::to_string(++number), &group.transform(), Shape::Cube,
                {(a.x + b.x) / 2, 0.01f, (a.z + b.z) / 2}, {8.f, 0.02f, length}, look.street);
            street.transform().SetLocalRotation(SceneKit::Yaw(glm::degrees(std::atan2(d.x, d.z))));
        }
}

void Water(Transform* at, const LayoutData& layout) {
    int number = 0;
    for (const LayoutBox& box : layout.water) {
        GameObject& pond = GameObject::Create("Pond_" + std::to_string(++number), at);
        pond.transform().SetLocalPosition({box.at.x, 0, box.at.y});
        auto& kerb = pond.AddComponent<BoxCollider>();
        kerb.SetCenter({0, kPondDepth / 2, 0});
        kerb.SetSize({box.size.x, kPondDepth, box.size.z});
        GameObject& surface = SceneKit::Solid(
            "Water", &pond.transform(), Shape::Plane, {0, 0.04f, 0},
            {box.size.x / 10.f, 1.f, box.size.z / 10.f}, glm::vec4(0.2f, 0.45f, 0.75f, 0.9f));
        surface.GetComponent<MeshRenderer>()->SetTexture("water");
        surface.AddComponent<WaterMover>();
    }
}

GameObject& Points(std::string name, std::string each, Transform* at,
                   const std::vector<MapPoint>& points) {
    GameObject& group = GameObject::Create(std::move(name), at);
    int number = 0;
    for (const MapPoint& point : points)
        SceneKit::Place(each + std::to_string(++number), &group.transform(), point);
    return group;
}

GameObject& TriggerBox(std::string name, Transform* at, glm::vec3 position, glm::vec3 size) {
    GameObject& volume = GameObject::Create(std::move(name), at);
    volume.transform().SetLocalPosition(position);
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return volume;
}

void Pickups(Transform* at, const LayoutData& layout, TreeDamage* power) {
    GameObject& pickups = GameObject::Create("TreePickups", at);
    int number = 0;
    for (const MapPoint& place : layout.treePickups) {
        GameObject& pickup = SceneKit::Solid("TreePickup_" + std::to_string(++number),
                                             &pickups.transform(), Shape::Sphere, place.position,
                                             glm::vec3(1.2f), glm::vec4(0.3f, 0.95f, 0.3f, 1.f));
        pickup.AddComponent<SphereCollider>().SetIsTrigger(true);
        pickup.AddComponent<TreePickup>().treeObject = power;
    }
}

void DanceArea(Transform* at, const LayoutData& layout) {
    if (!layout.hasDanceArea) return;
    const LayoutBox& box = layout.danceArea;
    GameObject& area =
        TriggerBox("DanceArea", at, {box.at.x, 2, box.at.y}, {box.size.x, 4, box.size.z});
    SceneKit::Solid("DanceFloor", &area.transform(), Shape::Cube, {0, -1.98f, 0},
                    {box.size.x, 0.04f, box.size.z}, glm::vec4(0.55f, 0.2f, 0.7f, 1.f));
    GameObject& music = GameObject::Create("DanceMusic", &area.transform());
    auto& source = music.AddComponent<AudioSource>();
    source.clip = AudioClip::Make("dance_music", 90.f);
    source.loop = true;
    source.playOnAwake = true;  // the dance area switches music by enabling sources
    source.volume = 0.6f;
    source.SetEnabled(false);
    // The level's own music is wired by the level effects, which own it.
    area.AddComponent<EnteringDanceArea>().dancesound = &source;
}

// The leaf power of the tree form the player chose (the first one when the saved
// choice names none), which the pickups fill.
TreeDamage* LeafPower(const GameManager& manager) {
    if (manager.treePlayer.empty()) return nullptr;
    const int chosen = Engine::Current().store().GetInt("TreeIndex", 0);
    const size_t index = chosen >= 0 && chosen < static_cast<int>(manager.treePlayer.size())
                             ? static_cast<size_t>(chosen)
                             : 0;
    GameObject* tree = manager.treePlayer[index].Get();
    return tree ? tree->GetComponent<TreeDamage>() : nullptr;
}

void Arrange(GameManager& manager, GameObject& level, const LayoutData& layout,
             const LevelContent& content, TreeDamage* power) {
    Transform* at = &level.transform();
    const DistrictLook look = LookOf(layout.district);
    GameObject& world = GameObject::Create("Layout", at);
    Ground(&world.transform(), layout, look);
    Streets(&world.transform(), layout, look);
    Edge(&world.transform(), layout, look);
    Buildings(&world.transform(), layout, look);
    Water(&world.transform(), layout);

    GameObject& starts = Points("PlayerPositions", "PlayerStart_", at, layout.playerStarts);
    GameObject& ground = Points("SpawnPoints", "SpawnPoint_", at, layout.groundSpawns);
    ground.AddComponent<ObjectSpawner>();
    GameObject& air = Points("AirSpawnPoints", "AirSpawn_", at, layout.airSpawns);

    auto& arrangement = level.AddComponent<LevelLayout>();
    arrangement.manager = &manager;
    arrangement.playerPosition = &starts;
    arrangement.spawnPoints = &ground.transform();
    for (Transform* point : air.transform().children())
        arrangement.airSpawns.emplace_back(&point->gameObject());
    if (layout.enemyKinds > 0) {
        arrangement.enemyCounter = std::min(layout.enemyKinds, content.enemyCounter);
        arrangement.advancedCounter1 = std::min(layout.enemyKinds, content.advancedCounter1);
        arrangement.advancedCounter2 = std::min(layout.enemyKinds, content.advancedCounter2);
        arrangement.advancedCounter3 = std::min(layout.enemyKinds, content.advancedCounter3);
    } else {
        arrangement.enemyCounter = content.enemyCounter;
        arrangement.advancedCounter1 = content.advancedCounter1;
        arrangement.advancedCounter2 = content.advancedCounter2;
        arrangement.advancedCounter3 = content.advancedCounter3;
    }

    auto& recovery = level.AddComponent<FallRecovery>();
    recovery.manager = &manager;
    recovery.bounds = layout.bounds;
    recovery.starts = &starts.transform();
    GameObject& gates = GameObject::Create("Checkpoints", at);
    int number = 0;
    const glm::vec3 gate(10, 4, 10);
    for (const MapPoint& point : layout.checkpoints) {
        GameObject& checkpoint =
            TriggerBox("Checkpoint_" + std::to_string(++number), &gates.transform(),
                       point.position + glm::vec3(0, 2, 0), gate);
        checkpoint.AddComponent<Checkpoint>();
        recovery.checkpoints.push_back({&checkpoint.transform(), gate / 2.f});
    }
    TriggerBox("PlayArea", at, {0, 20, 0}, {2 * layout.bounds.x, 50, 2 * layout.bounds.y})
        .AddComponent<OutOfPlay>();
    Pickups(at, layout, power);
    DanceArea(at, layout);
}

}  // namespace

void BuildChosenLevelNavMesh(GameManager& manager) {
    if (!manager.Levels) return;
    // The level the game manager will show, read as it reads it when it wakes.
    const KeyValueStore& store = Engine::Current().store();
    const int mode = store.GetInt(keys::kMode, 0);
    const int index = ReadLevelCounter(store, mode);  // free mode plays the first level
    // A level the scene lacks is said by the game manager when it finds none there.
    if (index < 0 || index >= manager.Levels->transform().childCount()) return;
    GameObject& level = manager.Levels->transform().GetChild(index)->gameObject();
    auto* layout = level.GetComponent<LevelLayout>();
    if (!layout) return;
    // Objects of a scene being built stay asleep: showing the level for the build wakes
    // nothing of it, and it is hidden again before the scene wakes.
    level.SetActive(true);
    NavigationSystem& navigation = Engine::Current().BuildTarget().System<NavigationSystem>();
    navigation.Build();
    level.SetActive(false);
    layout->navMeshBuilt = navigation.hasNavMesh();
}

void BuildLevelLayouts(GameManager& manager, const LevelContent& content) {
    // Each level builds its navmesh when it is shown, or the scene's load builds the
    // one of the level in play; nothing stands outside them.
    Engine::Current().BuildTarget().System<NavigationSystem>().settings = LevelNavMesh();
    if (!manager.Levels) return;
    TreeDamage* power = LeafPower(manager);
    int index = 0;
    for (Transform* level : manager.Levels->transform().children()) {
        if (index >= static_cast<int>(content.levels.size())) break;
        Arrange(manager, level->gameObject(), content.levels[static_cast<size_t>(index++)].layout,
                content, power);
    }
    // Until a level is shown the manager holds the first level's points, as a level
    // scene always has some.
    if (auto* first = manager.Levels->transform().GetChild(0))
        if (auto* layout = first->gameObject().GetComponent<LevelLayout>()) {
            manager.playerPosition = layout->playerPosition;
            manager.spawnPoints = layout->spawnPoints;
            manager.CarSpawnAi = layout->airSpawns;
        }
}

}  // namespace rf
