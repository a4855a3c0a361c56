#include "forms/CamStats.h"
#include "forms/CameraSmoothFollow.h"
#include "forms/FormsTestKit.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

class FollowTest : public ::testing::Test {
protected:
    TestWorld world;
    CameraSmoothFollow* follow = nullptr;
    GameObject* target = nullptr;

    void Build(bool stats, std::function<void()> scenery = {}) {
        world.Load("Follow", [&, stats, scenery] {
            target = &GameObject::Create("Target");
            target->transform().SetPosition({0, 1, 0});
            if (stats) {
                auto& s = target->AddComponent<CamStats>();
                s.distance = 8.f;
                s.height = 2.f;
                s.heightDamping = 50.f;
                s.rotationDamping = 1.f;
            }
            GameObject& cam = GameObject::Create("Camera");
            cam.transform().SetPosition({30, 30, 30});
            follow = &cam.AddComponent<CameraSmoothFollow>();
            follow->target = &target->transform();
            if (scenery) scenery();
        });
    }
};

TEST_F(FollowTest, TakesDistanceHeightAndDampingFromTheTargetButKeepsItsRotationDamping) {
    Build(true);
    EXPECT_EQ(follow->distance, 8.f);
    EXPECT_EQ(follow->height, 2.f);
    EXPECT_EQ(follow->damping, 50.f);
    EXPECT_EQ(follow->rotationDamping, 10.f);
    world.Run(1.f);
    const glm::vec3 p = follow->transform().position();
    EXPECT_NEAR(p.x, 0.f, 0.01f);
    EXPECT_NEAR(p.y, 3.f, 0.01f);
    EXPECT_NEAR(p.z, -8.f, 0.01f);
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(0, 0, 1)), 0.95f);
}

TEST_F(FollowTest, ATargetWithoutStatsKeepsTheCamerasOwnValues) {
    Build(false);
    EXPECT_EQ(follow->distance, 3.f);
    EXPECT_EQ(follow->height, 3.f);
    EXPECT_EQ(follow->damping, 5.f);
    follow->target = Ref<Transform>();
    world.Run(0.2f);  // no target: stays
    EXPECT_EQ(follow->transform().position(), glm::vec3(30, 30, 30));
}

TEST_F(FollowTest, InFrontOfTheTargetFacingItWhenNotFollowingBehind) {
    Build(true);
    follow->followBehind = false;
    follow->smoothRotation = false;
    world.Run(1.f);
    EXPECT_NEAR(follow->transform().position().z, 8.f, 0.01f);
    EXPECT_LT(glm::dot(follow->transform().forward(), glm::vec3(0, 0, 1)), -0.95f);
}

TEST_F(FollowTest, AWallBetweenPutsTheCameraOnItsSurface) {
    Build(true, [] {
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 2, -4});
        wall.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    });
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_NEAR(follow->transform().position().z, -3.5f, 0.05f);
}

TEST_F(FollowTest, OnlyTheDefaultLayerBlocksTheView) {
    Build(true, [] {
        GameObject& glass = GameObject::Create("Glass");
        glass.layer = 5;
        glass.transform().SetPosition({0, 2, -4});
        glass.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    });
    world.Run(1.f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.05f);
}

}  // namespace
}  // namespace rf::test
