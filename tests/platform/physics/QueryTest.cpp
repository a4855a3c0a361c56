/*
 * Checks the physics queries against small scenes whose answers can be worked out by hand:
 * overlaps, rays, line casts, layer and trigger filters, and the outlines drawn for debugging.
 * Each test fills its world inside Load and asks its questions after Load has returned. Colliders
 * can be queried at once, without a step; one that is moved later gets a step before it is asked
 * for again. Hits are told apart by the name of the game object that owns the collider.
 */
#include "PhysicsTestKit.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace rf::test {
namespace {

class QueryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own world.
    TestWorld world;
};

// An enemy as the level holds it: a kinematic body, a body box, a detection trigger
// and a head sphere on a child.
GameObject& Enemy(const std::string& name, glm::vec3 at) {
    GameObject& e = GameObject::Create(name);
    e.tag = "Enemy";
    e.transform().SetPosition(at);
    e.AddComponent<Rigidbody>().SetIsKinematic(true);
    e.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    auto& sense = e.AddComponent<SphereCollider>();
    sense.SetRadius(3.f);
    sense.SetIsTrigger(true);
    GameObject& head = GameObject::Create(name + "Head", &e.transform());
    // The body box is 2 m tall about the object's origin, so its top is at 1 m. A 0.3 m sphere
    // centred at 1.3 m just touches it, and a ray at 1.3 m meets the head but clears the box.
    head.transform().SetLocalPosition({0, 1.3f, 0});
    head.AddComponent<SphereCollider>().SetRadius(0.3f);
    return e;
}

TEST_F(QueryTest, OverlapSphereCountsEveryColliderOfAnObject) {
    world.Load("Blast", [] {
        Enemy("Near", {2, 0, 0});
        Enemy("Far", {60, 0, 0});
        GameObject& crate = Box("Crate", {-3, 0, 0}, {1, 1, 1});
        crate.AddComponent<SphereCollider>().SetRadius(0.4f);  // two colliders, no body
    });
    // Hits are colliders, not objects: Near gives its box and its trigger, NearHead its sphere,
    // Crate two entries. Far's trigger begins at 57 m and stays out.
    const auto hits = Physics::OverlapSphere({0, 0, 0}, 5.f);
    std::vector<std::string> names;
    for (Collider* c : hits) names.push_back(c->gameObject().name);
    // Sorted so that the check does not depend on the order of the hits.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ::testing::ElementsAre("Crate", "Crate", "Near", "Near", "NearHead"));

    // Only the trigger reaches out this far; without triggers nothing is there.
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 0.5f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.5f, kAllLayers, QueryTriggers::Ignore).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 30, 0}, 5.f).empty());
}

TEST_F(QueryTest, RaycastHonoursLayerMasksAndReportsTheHit) {
    world.Load("Range", [] {
        Box("Wall", {5, 0, 0}, {1, 4, 4});
        GameObject& glass = Box("Glass", {2, 0, 0}, {0.2f, 4, 4});
        // The default mask leaves this layer out, which lets the second cast pass through the pane
        // to the wall.
        glass.layer = 8;
    });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Glass");
    // The pane is 0.2 m thick about x = 2, so its near face is at 1.9, and its normal points back
    // toward the ray's origin.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, kDefaultLayerMask));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // With the glass masked out, the first face is the wall's at 5 - 0.5 = 4.5, beyond the 4 m
    // range.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.f, kDefaultLayerMask));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, 0u));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";

    // A direction of length 2 is accepted as it is. The hits are checked by index, so they must
    // come nearest first.
    const auto all = Physics::RaycastAll({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Glass");
    EXPECT_EQ(all[1].collider->gameObject().name, "Wall");
}

TEST_F(QueryTest, LinecastStopsAtItsEndAndIgnoresTheColliderItStartsIn) {
    world.Load("Camera", [] {
        Box("Player", {0, 0, 0}, {1, 2, 1});
        Box("Pillar", {0, 0, -4}, {1, 4, 1});
    });
    RaycastHit hit;
    // The follow camera casts from inside the player toward where it wants to be.
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -6}, hit, kDefaultLayerMask));
    EXPECT_EQ(hit.collider->gameObject().name, "Pillar");
    // The pillar is 1 m deep about z = -4, so its near face is at -3.5. The next cast ends at -3,
    // half a metre short of it.
    EXPECT_NEAR(hit.point.z, -3.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, -3}, kDefaultLayerMask));
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABodyAndFindsMeshesAndCapsules) {
    world.Load("Targets", [] {
        Enemy("Robot", {0, 0, 5});
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        // Both triangles are wound so that (b - a) x (c - a) points up, matching the normal
        // expected by the downward ray.
        mesh->indices = {0, 2, 1, 0, 3, 2};
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0, -1, 0});
        ground.AddComponent<MeshCollider>().SetMesh(mesh);
        GameObject& post = GameObject::Create("Post");
        post.transform().SetPosition({4, 0, 0});
        post.AddComponent<CapsuleCollider>();
    });
    RaycastHit hit;
    // Ignoring triggers matters here: at this height the ray would enter Robot's detection sphere
    // after about 2.3 m, before it reaches the head at 5 - 0.3 = 4.7.
    ASSERT_TRUE(Physics::Raycast({0, 1.3f, 0}, {0, 0, 1}, hit, 20.f, kAllLayers,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "RobotHead");
    // The head carries no body, so the hit must lead to the one on its parent.
    EXPECT_EQ(hit.rigidbody()->gameObject().name, "Robot");
    EXPECT_NEAR(hit.distance, 4.7f, 0.01f);

    ASSERT_TRUE(Physics::Raycast({3, 3, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);

    // Post keeps the capsule's default size; a hit at 3.5 on an axis at x = 4 implies a radius of
    // 0.5.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Post");
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
}

TEST_F(QueryTest, QueriesSeeMovedStaticCollidersAfterTheNextStep) {
    GameObject* door = nullptr;
    world.Load("Door", [&] { door = &Box("Door", {0, 0, 5}, {2, 2, 0.2f}); });
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    door->transform().SetPosition({10, 0, 5});
    world.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, IgnoredLayersPassThroughEachOther) {
    GameObject* ball = nullptr;
    world.Load("Ghost", [&] {
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10}).layer = 9;
        ball = &Ball("Ball", {0, 1, 0}, 0.5f, true);
        ball->layer = 10;
    });
    Physics::IgnoreLayerCollision(9, 10);
    // Set as (9, 10) and read back as (10, 9): the order of the pair must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    world.Run(1.f);
    // The ground's top is at y = 0, so a colliding ball would rest at 0.5. One second of free fall
    // is about 4.9 m, well past this bound.
    EXPECT_LT(ball->transform().position().y, -1.f);
}

TEST_F(QueryTest, DebugViewOutlinesEveryCollider) {
    world.Load("Debug", [] {
        Box("Crate", {0, 0, 0}, {1, 1, 1});
        Ball("Ball", {3, 0, 0});
    });
    DebugLines lines;
    world.engine().activeScene().System<PhysicsWorld>().DrawDebug(lines);
    EXPECT_GE(lines.size(), 12u + 3u);  // the box's edges and the ball's circles
    // The crate ends at x = 0.5, 2.5 m from the ball's centre, so a line starting within 0.6 m of
    // that centre can only be the ball's.
    bool nearBall = false;
    for (const DebugLine& l : lines.lines())
        if (glm::distance(l.from, glm::vec3(3, 0, 0)) < 0.6f) nearBall = true;
    EXPECT_TRUE(nearBall);
}

}  // namespace
}  // namespace rf::test
