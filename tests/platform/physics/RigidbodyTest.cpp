/*
 * Steps rigid bodies through a test world and compares their motion with values worked out by
 * hand: falling, forces, explosions, frozen axes, kinematic motion, drag, and the handling of zero
 * mass or size. Scenes are built inside Load, which fills the pointers a test then uses to push
 * bodies and read them back. Steps advances a set number of 0.02 s ticks where a formula depends
 * on the count, while Run takes a length in seconds. The last test runs one scene twice and wants
 * equal results.
 */
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "PhysicsTestKit.h"

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    TestWorld world;

    // Counts ticks rather than seconds, so n steps cover exactly n * 0.02 s of simulation: 25
    // steps are 0.5 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
};

TEST_F(RigidbodyTest, TransformFollowsAFallingBodyAndItComesToRestOnTheGround) {
    GameObject* ball = nullptr;
    world.Load("Drop", [&] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        ball = &Ball("Ball", {0, 5, 0}, 0.5f, true);
    });
    Steps(25);  // 0.5 s of free fall: about 1.2 m
    // The formula gives a drop of 1.23 m, to about y = 3.77. Moving once per step at a constant
    // velocity differs from it by about 9.81 * 0.02 * 0.5 / 2 = 0.05 m, which the tolerance
    // covers.
    EXPECT_NEAR(ball->transform().position().y, 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -4.f);
    world.Run(3.f);
    // The ground's top is at y = 0, so a resting ball's centre is one radius above it.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

struct ModeCase {
    ForceMode mode;
    float expected;  // x velocity after one step, for 4 units on a 2 kg body
};

// Takes the world from RigidbodyTest and adds the parameter, so each mode runs in a world of its
// own.
class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
    Rigidbody* body = nullptr;
    world.Load("Push", [&] {
        body = Ball("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
        body->SetMass(2.f);
    });
    body->AddForce({4, 0, 0}, GetParam().mode);
    // Force and Acceleration are spread over the step and so carry the factor 0.02, while Impulse
    // and VelocityChange do not. Only Force and Impulse divide by the mass: the four results are
    // 0.04, 0.08, 2 and 4.
    world.Step(0.02f);
    EXPECT_NEAR(body->velocity().x, GetParam().expected, 1e-4f);
}

std::string ModeName(const ::testing::TestParamInfo<ModeCase>& info) {
    // Indexed by the enumerator's number, so this list must keep the order of ForceMode.
    // GoogleTest needs the names to be unique and free of spaces.
    constexpr const char* kModes[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return kModes[static_cast<int>(info.param.mode)];
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 4.f / 2.f * 0.02f},
                                           ModeCase{ForceMode::Acceleration, 4.f * 0.02f},
                                           ModeCase{ForceMode::Impulse, 4.f / 2.f},
                                           ModeCase{ForceMode::VelocityChange, 4.f}),
                         ModeName);

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffInsideItsRadius) {
    Rigidbody *near = nullptr, *mid = nullptr, *far = nullptr, *lifted = nullptr;
    world.Load("Blast", [&] {
        near = Ball("Near", {1, 0, 0}).GetComponent<Rigidbody>();
        mid = Ball("Mid", {0, 0, -3}).GetComponent<Rigidbody>();
        far = Ball("Far", {6, 0, 0}).GetComponent<Rigidbody>();
        lifted = Ball("Lifted", {-2, 0, 0}).GetComponent<Rigidbody>();
    });
    for (Rigidbody* b : {near, mid, far})
        b->AddExplosionForce(10.f, {0, 0, 0}, 4.f, 0.f, ForceMode::Impulse);
    lifted->AddExplosionForce(10.f, {0, 0, 0}, 4.f, 2.f, ForceMode::Impulse);

    // Read without a step: an impulse must show in the velocity at once. At 1 m of a 4 m radius
    // the share is 1 - 1/4, giving 7.5. The figures treat impulse and velocity as equal, so they
    // rely on a default mass of 1.
    EXPECT_NEAR(near->velocity().x, 10.f * (1.f - 1.f / 4.f), 1e-4f);
    // The whole length equals the x part, so nothing has leaked into the other axes.
    EXPECT_NEAR(glm::length(near->velocity()), 7.5f, 1e-4f);
    EXPECT_NEAR(mid->velocity().z, -10.f * (1.f - 3.f / 4.f), 1e-4f);
    // At 6 m the linear formula would turn negative and pull the ball in; beyond the radius the
    // effect must be exactly zero.
    EXPECT_EQ(far->velocity(), glm::vec3(0.f));
    // An upward modifier of 2 aims from 2 m below the blast: up and away at 45 degrees,
    // with the falloff of the true distance.
    const glm::vec3 v = lifted->velocity();
    EXPECT_NEAR(v.x, -v.y, 1e-4f);
    EXPECT_GT(v.y, 0.f);
    // The ball is 2 m from the blast, so the share is 1 - 2/4. Measured from the lowered point,
    // the distance would be 2.83 m and the share only about 0.29.
    EXPECT_NEAR(glm::length(v), 10.f * 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesHold) {
    Rigidbody *locked = nullptr, *yawOnly = nullptr, *rail = nullptr;
    world.Load("Frozen", [&] {
        locked = Ball("Locked", {0, 0, 0}).GetComponent<Rigidbody>();
        locked->SetConstraints(RigidbodyConstraints::FreezeRotation);
        yawOnly = Ball("YawOnly", {5, 0, 0}).GetComponent<Rigidbody>();
        yawOnly->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                                RigidbodyConstraints::FreezeRotationZ);
        // Without angular drag the yaw rate must stay at 2 rad/s, which the angle below depends
        // on.
        yawOnly->SetAngularDrag(0.f);
        rail = Ball("Rail", {-5, 3, 0}, 0.5f, true).GetComponent<Rigidbody>();
        rail->SetConstraints(RigidbodyConstraints::FreezePositionY);
    });
    locked->AddTorque({3, 5, 1}, ForceMode::VelocityChange);
    locked->AddTorque({0, 0, 50}, ForceMode::Impulse);
    yawOnly->AddTorque({3, 2, 1}, ForceMode::VelocityChange);
    // The upward 4 m/s and gravity both act on the frozen axis, while x stays free: 1 m/s over ten
    // steps moves the rail ball 0.2 m.
    rail->SetVelocity({1, 4, 0});
    Steps(10);
    EXPECT_EQ(locked->angularVelocity(), glm::vec3(0.f));
    EXPECT_NEAR(glm::angle(locked->rotation()), 0.f, 1e-5f);
    EXPECT_NEAR(yawOnly->angularVelocity().y, 2.f, 1e-3f);
    const glm::vec3 e = yawOnly->transform().eulerAngles();
    // Ten steps at 2 rad/s turn the body by 2 * 0.2 = 0.4 rad, about 22.9 degrees.
    EXPECT_NEAR(e.y, glm::degrees(0.4f), 0.1f);
    // Euler angles may come back just under 360 instead of just under 0. This maps 359.999 to
    // -0.001, so both forms pass.
    EXPECT_NEAR(std::fmod(e.x + 180.f, 360.f) - 180.f, 0.f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 1e-3f);
    EXPECT_NEAR(rail->transform().position().y, 3.f, 1e-4f);
    EXPECT_NEAR(rail->transform().position().x, -5.f + 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject *pusher = nullptr, *ball = nullptr;
    world.Load("Kinematic", [&] {
        pusher = &Box("Pusher", {0, 0, 0}, {1, 1, 1});
        auto& rb = pusher->AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        ball = &Ball("Ball", {2, 0, 0});
    });
    auto* rb = pusher->GetComponent<Rigidbody>();
    // Given while the body is kinematic, so even a large velocity change must leave it where it
    // is.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(pusher->transform().position(), glm::vec3(0.f)) << "no gravity, no forces";
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.05f, 0, 0});  // 2.5 m/s, as an agent would move it
        world.Step(0.02f);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.5f, 1e-4f);
    // Nobody sets this velocity: it has to come from the transform's movement, 0.05 m in a 0.02 s
    // step.
    EXPECT_NEAR(rb->velocity().x, 2.5f, 1e-3f);
    // The box's front face travels from 0.5 to 3.0 and meets the ball's near side at 1.5 on the
    // way, so a ball that was not pushed would still be at 2.
    EXPECT_GT(ball->transform().position().x, 3.f) << "the ball was shoved ahead";
}

TEST_F(RigidbodyTest, WritingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    GameObject* ball = nullptr;
    world.Load("Teleport", [&] { ball = &Ball("Ball", {0, 0, 0}); });
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({3, 0, 0});
    Steps(5);
    ball->transform().SetPosition({10, 0, 0});
    // Checked before any step, since the body must take on the written position right away.
    EXPECT_NEAR(rb->position().x, 10.f, 1e-5f);
    world.Step(0.02f);
    // One step at the kept 3 m/s adds 0.06 m to the new position; the distance covered before the
    // teleport plays no part.
    EXPECT_NEAR(ball->transform().position().x, 10.06f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
}

TEST_F(RigidbodyTest, KnockedDownEnemyFliesAtOnce) {
    Rigidbody* rb = nullptr;
    world.Load("Knock", [&] {
        GameObject& enemy = Box("Enemy", {0, 0, 0}, {1, 2, 1});
        rb = &enemy.AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
    });
    Steps(3);
    // This has to come before the impulses, because a kinematic body takes no forces.
    rb->SetIsKinematic(false);
    rb->AddForce({0, 0, -5}, ForceMode::Impulse);
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    // No step lies between the switch and this check, so the body must already respond as a
    // dynamic one.
    EXPECT_NEAR(rb->velocity().z, -5.f, 1e-4f);
    Steps(5);
    // In 0.1 s at 5 m/s the body covers about 0.5 m on each axis. Gravity could take some 0.05 m
    // off the height, so both bounds leave slack.
    EXPECT_LT(rb->transform().position().z, -0.4f);
    EXPECT_GT(rb->transform().position().y, 0.3f);
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesBodies) {
    GameObject* ball = nullptr;
    world.Load("Pause", [&] { ball = &Ball("Ball", {0, 10, 0}, 0.5f, true); });
    Steps(10);
    const glm::vec3 held = ball->transform().position();
    world.SetTimeScale(0.f);
    world.Run(1.f);
    // Compared exactly, as a paused body must not drift at all. The ball is already falling when
    // time stops, so any movement would show.
    EXPECT_EQ(ball->transform().position(), held);
    world.SetTimeScale(1.f);
    Steps(2);
    EXPECT_LT(ball->transform().position().y, held.y);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEachStep) {
    Rigidbody* rb = nullptr;
    world.Load("Drag", [&] {
        rb = Ball("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
        rb->SetDrag(1.f);
    });
    rb->SetVelocity({10, 0, 0});
    Steps(10);
    // Each step divides the speed by 1 + 1 * 0.02, leaving about 8.203 after ten. Exponential
    // decay would give 8.187, outside the tolerance, so the check tells the two rules apart.
    EXPECT_NEAR(rb->velocity().x, 10.f * std::pow(1.f / 1.02f, 10.f), 1e-3f);
}

TEST_F(RigidbodyTest, MasslessDynamicBodyStaysStaticWithOneLogLine) {
    Rigidbody* rb = nullptr;
    world.Load("Massless", [&] {
        rb = Ball("Statue", {0, 3, 0}, 0.5f, true).GetComponent<Rigidbody>();
        rb->SetMass(0.f);
    });
    // Dividing by a mass of zero would give an infinite velocity; the body has to ignore the
    // impulse and gravity alike.
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_EQ(rb->transform().position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(rb->velocity(), glm::vec3(0.f));
    int lines = 0;
    for (const auto& l : world.logs())
        if (l.text.find("\"Statue\" has mass 0") != std::string::npos) ++lines;
    // Twenty steps and an impulse must still yield a single line, so the message cannot be
    // repeated each step.
    EXPECT_EQ(lines, 1);
    rb->SetMass(1.f);  // fixed: it falls
    Steps(5);
    EXPECT_LT(rb->transform().position().y, 3.f);
}

TEST_F(RigidbodyTest, ColliderWithoutVolumeTakesNoPartUntilFixed) {
    BoxCollider* flat = nullptr;
    world.Load("Flat", [&] { flat = Box("Flat", {0, 0, 0}, {0, 1, 1}).GetComponent<BoxCollider>(); });
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.f).empty());
    Steps(3);
    EXPECT_TRUE(world.Logged("the box collider on \"Flat\" has size 0 x 1 x 1"));
    // A negative size is refused just as zero is, not taken as its absolute value.
    flat->SetSize({-1, 1, 1});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.f).empty());
    flat->SetSize({1, 1, 1});
    // No step comes after the new size, so the collider must join the queries as soon as it is
    // valid.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f).size(), 1u);
}

TEST_F(RigidbodyTest, SameSeedSameState) {
    auto run = [] {
        // Made inside the lambda, so each call starts from a new world with the same seed.
        TestWorld w(7);
        std::vector<GameObject*> balls;
        w.Load("Pile", [&] {
            Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
            // Balls start 1.1 m apart in height, more than their 1 m diameter, so none overlap.
            // The shifts in x and z keep them from forming a straight column, so they knock each
            // other aside as they land.
            for (int i = 0; i < 12; ++i)
                balls.push_back(&Ball(fmt::format("B{}", i),
                                      {0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)}, 0.5f, true));
        });
        w.Run(2.f);
        float h = 0.f;
        for (GameObject* b : balls) {
            const glm::vec3 p = b->transform().position();
            // Folds the positions into one number in creation order; multiplying by 31 makes the
            // result depend on which ball is where.
            h = h * 31.f + p.x * 7.f + p.y * 3.f + p.z;
        }
        return h;
    };
    // Exact float equality is intended: a tolerance would hide small differences between the runs.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace rf::test
