#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "level/LevelStats.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rf::test {
namespace {

// Each level of the shipped scene plays in its own layout, read from the content file.
class LevelLayoutTest : public ::testing::Test {
  protected:
    TestWorld world;
    const LevelContent content = LevelContent::Load();

    void LoadLevel(int index) {
        world.store().SetInt("CurrentLevel", index);
        world.store().SetInt("UnlockedLevels", index + 1);
        RegisterGameScenes(world.engine());
        const SceneEntry* entry = world.engine().FindScene("GamePlay");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(0.02f);
    }
    static GameManager& Manager() { return *GameManager::instance; }
    static NavigationSystem& Navigation() {
        return SceneManager::GetActiveScene().System<NavigationSystem>();
    }
    static float LegDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
        const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        const float t = glm::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.f, 1.f);
        return glm::length(ap - ab * t);
    }
};

class EachDistrict : public LevelLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachDistrict, TheLevelShownCarriesItsOwnLayoutAndNavmesh) {
    const int index = GetParam();
    LoadLevel(index);
    const LayoutData& layout = content.levels[static_cast<size_t>(index)].layout;
    GameObject& level = *Manager().activeLevel;
    EXPECT_EQ(level.name, "Level_" + std::to_string(index + 1));
    ASSERT_NE(level.GetComponent<LevelLayout>(), nullptr);
    EXPECT_EQ(level.transform().Find("Layout/Buildings")->childCount(),
              static_cast<int>(layout.buildings.size()));

    // The game manager plays with this level's points, and the robot stands on one.
    EXPECT_EQ(Manager().playerPosition->transform().parent(), &level.transform());
    EXPECT_EQ(Manager().spawnPoints->parent(), &level.transform());
    EXPECT_EQ(Manager().CarSpawnAi.size(), layout.airSpawns.size());
    bool onStart = false;
    const glm::vec3 robot = Manager().RobotPlayer->transform().position();
    for (const MapPoint& start : layout.playerStarts)
        onStart |= glm::distance(start.position, robot) < 1e-3f;
    EXPECT_TRUE(onStart);

    // The navmesh is this level's: every ground spawn point is on it, and so is the
    // roof of each of its buildings (a landing place), which no other level has there.
    ASSERT_TRUE(Navigation().hasNavMesh());
    for (const MapPoint& spawn : layout.groundSpawns) {
        glm::vec3 on;
        EXPECT_TRUE(Navigation().SamplePosition(spawn.position, on, 1.f))
            << spawn.position.x << ", " << spawn.position.z;
    }
    for (const LayoutBox& building : layout.buildings) {
        if (building.size.x < 6.f || building.size.z < 6.f) continue;
        glm::vec3 on;
        EXPECT_TRUE(
            Navigation().SamplePosition({building.at.x, building.size.y, building.at.y}, on, 0.5f))
            << building.at.x << ", " << building.at.y;
    }
    // The edge is closed all round (a wall and a barrier to the sky on each side, a
    // lid), and there is solid ground under every reachable place: rays cast down on
    // a grid over the whole play area and along its edge all hit something.
    EXPECT_EQ(level.transform().Find("Layout/Edge")->childCount(), 9);
    for (float x = -layout.bounds.x; x <= layout.bounds.x; x += layout.bounds.x / 8.f)
        for (float z = -layout.bounds.y; z <= layout.bounds.y; z += layout.bounds.y / 8.f) {
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast({x, 100.f, z}, {0.f, -1.f, 0.f}, hit, 120.f, kAllLayers,
                                         QueryTriggers::Ignore))
                << "no ground at " << x << ", " << z;
        }
    // Only the first kinds of a set come in the early levels.
    if (layout.enemyKinds > 0) {
        EXPECT_LE(Manager().enemyCounter, layout.enemyKinds);
    }
}

// One level of each district.
INSTANTIATE_TEST_SUITE_P(Levels, EachDistrict, ::testing::Values(0, 1, 2, 3, 4, 18),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

// The level in play is known from the save when the scene is built: its navmesh is
// there before the level's first frame, and it is the one a fresh build of the level
// shown gives.
TEST_F(LevelLayoutTest, TheChosenLevelsNavmeshIsBuiltWhileTheSceneLoads) {
    world.store().SetInt("mode", 2);
    world.store().SetInt("CurrentLevel_Air", 6);
    world.store().SetInt("UnlockedLevels_Air", 6);
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    ASSERT_TRUE(Navigation().hasNavMesh()) << "no navmesh when the first frame starts";
    const std::uint64_t loaded = Navigation().layoutKey();
    world.Step(0.02f);
    EXPECT_EQ(Manager().activeLevel->name, "Level_7");
    EXPECT_EQ(Navigation().layoutKey(), loaded);
    Navigation().Build();
    EXPECT_EQ(Navigation().layoutKey(), loaded) << "the mesh built on load is not the level's";
    // The scene built for air mode plays the level's air figures.
    const LevelEntry& entry = content.levels[6];
    EXPECT_EQ(Manager().levelStats->time, entry.airTime);
    EXPECT_EQ(Manager().levelStats->pointsToWin, entry.airPointsToWin);
    EXPECT_NE(entry.airPointsToWin, entry.pointsToWin);
}

TEST_F(LevelLayoutTest, TrafficDrivesItsLoopOfTheStreets) {
    LoadLevel(0);
    const TrafficRoute& route = content.levels[0].layout.traffic.front();
    std::vector<TrafficCar*> cars;
    std::vector<glm::vec3> from;
    for (GameObject* object : SceneManager::GetActiveScene().Objects())
        if (auto* car = object->GetComponent<TrafficCar>(); car && object->activeInHierarchy()) {
            cars.push_back(car);
            from.push_back(object->transform().position());
        }
    ASSERT_EQ(cars.size(), static_cast<size_t>(route.cars));
    for (int frame = 0; frame < 250; ++frame) {  // 5 s
        world.Step(0.02f);
        for (TrafficCar* car : cars) {
            const glm::vec3 p = car->transform().position();
            float nearest = 1e9f;
            for (size_t i = 0; i < route.waypoints.size(); ++i)
                nearest = std::min(nearest,
                                   LegDistance(p, route.waypoints[i],
                                               route.waypoints[(i + 1) % route.waypoints.size()]));
            ASSERT_LT(nearest, 0.1f) << "left its street";
        }
    }
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_GT(glm::distance(cars[i]->transform().position(), from[i]), 20.f) << "stood still";
}

}  // namespace
}  // namespace rf::test
