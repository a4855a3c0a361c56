// Resting bodies settle and go to sleep, and a sleeping body wakes when it is hit.
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"
#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace rf::test {
namespace {

class SleepTest : public ::testing::Test {
protected:
    TestWorld world;
    std::vector<Rigidbody*> tower;

    // Ten boxes of 1 m, each resting on the one below, on a wide ground.
    void BuildTower() {
        world.Load("Yard", [this] {
            Box("Ground", {0.f, -1.f, 0.f}, {200.f, 2.f, 200.f});
            for (int i = 0; i < 10; ++i) {
                GameObject& box = Box("Box" + std::to_string(i), {0.f, 0.5f + i, 0.f}, glm::vec3(1.f));
                tower.push_back(&box.AddComponent<Rigidbody>());
            }
        });
    }
    bool AllAsleep() const {
        for (Rigidbody* b : tower)
            if (!b->IsSleeping()) return false;
        return true;
    }
};

TEST_F(SleepTest, ATowerOfTenBoxesStandsAndSleepsWithinThreeSeconds) {
    BuildTower();
    world.Run(3.f);
    EXPECT_TRUE(AllAsleep());
    const glm::vec3 top = tower.back()->transform().position();
    EXPECT_NEAR(top.y, 9.5f, 0.05f);
    EXPECT_NEAR(top.x, 0.f, 0.05f);
    EXPECT_NEAR(top.z, 0.f, 0.05f);
}

TEST_F(SleepTest, ASleepingBoxWakesWhenABallHitsIt) {
    BuildTower();
    world.Run(3.f);
    ASSERT_TRUE(AllAsleep());
    GameObject& ball = Ball("Ball", {-3.f, 9.5f, 0.f}, 0.25f);
    ball.GetComponent<Rigidbody>()->SetMass(5.f);
    ball.GetComponent<Rigidbody>()->SetVelocity({20.f, 0.f, 0.f});
    world.Run(0.3f);
    EXPECT_FALSE(tower.back()->IsSleeping());
    EXPECT_GT(tower.back()->transform().position().x, 0.2f);  // knocked off
}

// A scene may set its own: here a shorter wait puts the tower to sleep sooner.
TEST_F(SleepTest, ASceneSetsItsOwnSettings) {
    BuildTower();
    PhysicsWorld& physics = SceneManager::GetActiveScene().System<PhysicsWorld>();
    EXPECT_EQ(physics.settings().solverIterations, PhysicsSettings{}.solverIterations);
    PhysicsSettings quick;
    quick.sleepSeconds = 0.3f;
    physics.SetSettings(quick);
    world.Run(1.5f);
    EXPECT_TRUE(AllAsleep());
    EXPECT_FLOAT_EQ(physics.settings().sleepSeconds, 0.3f);
}

}  // namespace
}  // namespace rf::test
