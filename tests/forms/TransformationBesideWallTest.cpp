#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "support/SceneButtons.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

namespace rf::test {
namespace {

// The robot pressed against a wall of the shipped level changes into a vehicle that
// is longer and wider than itself: the vehicle must come out beside the wall, on the
// ground, not overlapping it (an overlapping body is pushed into the ground).
struct BesideWall {
    const char* name;
    const char* wall;    // the solid the robot stands against
    const char* button;  // the transformation
    const char* form;    // the vehicle that comes out
    float facing;        // the robot's heading, in degrees from facing the wall
};

std::string CaseName(const ::testing::TestParamInfo<BesideWall>& info) { return info.param.name; }

class TransformationBesideWallTest : public ::testing::TestWithParam<BesideWall> {
protected:
    TestWorld world;

    static GameObject* Named(std::string_view name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name) return object;
        return nullptr;
    }
};

TEST_P(TransformationBesideWallTest, TheVehicleStandsOnTheGroundBesideTheWall) {
    const BesideWall& c = GetParam();
    RegisterGameScenes(world.engine());
    const SceneEntry* entry = world.engine().FindScene("GamePlay");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
    world.Step(0.02f);
    world.Run(0.5f);

    GameObject* wall = Named(c.wall);
    ASSERT_NE(wall, nullptr) << c.wall;
    GameObject* robot = GameManager::instance->RobotPlayer.Get();
    // Stand the robot 0.6 m off the wall's face nearest the middle of the level.
    const glm::vec3 centre = wall->transform().position();
    const glm::vec3 half = wall->transform().lossyScale() / 2.f;
    const bool alongX = half.x < half.z;  // the face that looks across the thin side
    glm::vec3 out = alongX ? glm::vec3(centre.x > 0.f ? -1.f : 1.f, 0, 0)
                           : glm::vec3(0, 0, centre.z > 0.f ? -1.f : 1.f);
    glm::vec3 at = centre + out * ((alongX ? half.x : half.z) + 0.6f);
    at.y = 0.f;
    if (alongX)
        at.z = glm::clamp(0.f, centre.z - half.z + 8.f, centre.z + half.z - 8.f);
    else
        at.x = glm::clamp(0.f, centre.x - half.x + 8.f, centre.x + half.x - 8.f);
    const float heading = std::atan2(-out.x, -out.z) + glm::radians(c.facing);
    robot->transform().SetPositionAndRotation(at, glm::angleAxis(heading, glm::vec3(0, 1, 0)));
    world.Run(0.5f);

    ASSERT_TRUE(Press(c.button)) << c.button;
    world.Run(3.1f);
    GameObject* form = Named(c.form);
    ASSERT_TRUE(form && form->activeInHierarchy()) << c.form;
    world.Run(1.f);
    const glm::vec3 stands = form->transform().position();
    EXPECT_NEAR(stands.y, 0.f, 0.4f) << "the " << c.form << " sank or was thrown up";
    // Still beside the wall where the robot was, not thrown across the level.
    EXPECT_LT(glm::length(glm::vec2(stands.x - at.x, stands.z - at.z)), 8.f);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TransformationBesideWallTest,
    ::testing::Values(BesideWall{"CarFacingABuilding", "Building_1", "ToCAR", "Car1", 0.f},
                      BesideWall{"CarSideOnToABuilding", "Building_1", "ToCAR", "Car1", 90.f},
                      BesideWall{"CarBackToABuilding", "Building_1", "ToCAR", "Car1", 180.f},
                      BesideWall{"BusFacingABuilding", "Building_1", "ToBUS", "Bus", 0.f},
                      BesideWall{"BusSideOnToABuilding", "Building_1", "ToBUS", "Bus", 90.f},
                      BesideWall{"CarFacingTheEdgeWall", "WallNorth", "ToCAR", "Car1", 0.f},
                      BesideWall{"BusFacingTheEdgeWall", "WallEast", "ToBUS", "Bus", 0.f}),
    CaseName);

}  // namespace
}  // namespace rf::test
