#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "PhysicsTestKit.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

// A trigger's pair is decided by bounds while the other lies deep inside it or clear
// of it, and by the exact test only while it crosses the surface: the calls must come
// in the very steps the exact test alone would give.
struct CrossingCase {
    const char* name;
    ColliderKind trigger;
    float yawDegrees;
    float reach;  // the ball (radius 0.5) touches while its centre is within this of 0
};

class TriggerCrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TriggerCrossingTest, EnterAndExitFallInTheStepsOfTheExactTest) {
    const CrossingCase& c = GetParam();
    TestWorld world;
    std::vector<std::string> log;
    GameObject* ball = nullptr;
    world.Load("Crossing", [&] {
        GameObject& zone = GameObject::Create("Zone");
        zone.transform().SetRotation(glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)));
        switch (c.trigger) {
            case ColliderKind::Box: {
                auto& box = zone.AddComponent<BoxCollider>();
                box.SetSize({2, 4, 2});
                box.SetIsTrigger(true);
                break;
            }
            case ColliderKind::Sphere: {
                auto& sphere = zone.AddComponent<SphereCollider>();
                sphere.SetRadius(1.f);
                sphere.SetIsTrigger(true);
                break;
            }
            default: {
                auto& capsule = zone.AddComponent<CapsuleCollider>();
                capsule.SetRadius(1.f);
                capsule.SetHeight(4.f);
                capsule.SetIsTrigger(true);
                break;
            }
        }
        zone.AddComponent<ContactSpy>(&log);
        ball = &Ball("Ball", {-5.05f, 0, 0});
        ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    });
    // The x the ball stood at in the step of each call (the step's contacts are found
    // at the pose it starts from).
    float enteredAt = NAN, exitedAt = NAN;
    int stays = 0;
    for (int step = 0; step < 140; ++step) {
        const float x = ball->transform().position().x;
        log.clear();
        world.Step(0.02f);
        for (const std::string& line : log) {
            if (line == "Zone:TriggerEnter:Ball") enteredAt = x;
            if (line == "Zone:TriggerStay:Ball") ++stays;
            if (line == "Zone:TriggerExit:Ball") exitedAt = x;
        }
    }
    // 0.1 m a step from -5.05: the first x within reach, and the first beyond it.
    const float first = -5.05f + 0.1f * std::ceil((-c.reach + 5.05f) / 0.1f);
    const float clear = -5.05f + 0.1f * (std::floor((c.reach + 5.05f) / 0.1f) + 1.f);
    EXPECT_NEAR(enteredAt, first, 1e-3f);
    EXPECT_NEAR(exitedAt, clear, 1e-3f);
    EXPECT_EQ(stays, static_cast<int>(std::lround((clear - first) / 0.1f)) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerCrossingTest,
    ::testing::Values(CrossingCase{"box", ColliderKind::Box, 0.f, 1.5f},
                      CrossingCase{"box turned 45", ColliderKind::Box, 45.f, 1.9142f},
                      CrossingCase{"sphere", ColliderKind::Sphere, 0.f, 1.5f},
                      CrossingCase{"capsule", ColliderKind::Capsule, 0.f, 1.5f}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return CaseName(info.param.name); });

// Pairs decided by bounds and pairs decided exactly in one step are called in one
// order, by the colliders' ids, whichever way each was decided.
class TriggerOrderTest : public ::testing::TestWithParam<bool> {};

TEST_P(TriggerOrderTest, CallsFollowColliderOrderWhateverDecidedThem) {
    const bool deepFirst = GetParam();
    TestWorld world;
    std::vector<std::string> log;
    world.Load("Order", [&] {
        Box("Zone", {0, 0, 0}, {10, 10, 10}, true).AddComponent<ContactSpy>(&log);
        // "Deep" lies wholly inside (bounds decide), "Edge" straddles a face (exact).
        const auto add = [&](const char* name, glm::vec3 at) { Ball(name, at).AddComponent<ContactSpy>(&log); };
        if (deepFirst) {
            add("Deep", {0, 0, 0});
            add("Edge", {5, 0, 0});
        } else {
            add("Edge", {5, 0, 0});
            add("Deep", {0, 0, 0});
        }
    });
    world.Step(0.02f);
    const std::string first = deepFirst ? "Deep" : "Edge";
    const std::string second = deepFirst ? "Edge" : "Deep";
    EXPECT_THAT(log, ElementsAre("Zone:TriggerEnter:" + first, first + ":TriggerEnter:Zone",
                                 "Zone:TriggerEnter:" + second, second + ":TriggerEnter:Zone"));
    log.clear();
    world.Step(0.02f);
    EXPECT_THAT(log, ElementsAre("Zone:TriggerStay:" + first, first + ":TriggerStay:Zone",
                                 "Zone:TriggerStay:" + second, second + ":TriggerStay:Zone"));
}

INSTANTIATE_TEST_SUITE_P(Order, TriggerOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("DeepBallFirst") : std::string("EdgeBallFirst");
                         });

}  // namespace
}  // namespace rf::test
