// The per-frame passes walk each class's components with the class's own function:
// whichever class in a hierarchy overrides a pass, each component gets exactly its
// own override once a frame, and a disabled one none.
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {
namespace {

using ::testing::UnorderedElementsAre;

std::vector<std::string>* g_calls = nullptr;

class Walker : public Behaviour {
public:
    void Update() override { g_calls->push_back("Walker.Update"); }
    void LateUpdate() override { g_calls->push_back("Walker.LateUpdate"); }
};
// Takes its base's passes without overriding them.
class QuietWalker : public Walker {};
// Overrides one of its base's passes again.
class Runner : public Walker {
public:
    void Update() override { g_calls->push_back("Runner.Update"); }
};
// Takes part in the fixed step only, through a base of its own.
class Stepper : public Behaviour {
public:
    void FixedUpdate() override { g_calls->push_back("Stepper.FixedUpdate"); }
};
class LateStepper final : public Stepper {};

TEST(UpdatePassTest, EachComponentGetsItsOwnOverrideOnceAFrame) {
    std::vector<std::string> calls;
    g_calls = &calls;
    TestWorld world;
    Walker* disabled = nullptr;
    world.Load("Hall", [&] {
        auto& o = GameObject::Create("Crowd");
        o.AddComponent<Walker>();
        o.AddComponent<QuietWalker>();
        o.AddComponent<Runner>();
        o.AddComponent<LateStepper>();
        disabled = &GameObject::Create("Off").AddComponent<Walker>();
    });
    world.Step(0.02f);  // starts, then the first passes
    disabled->SetEnabled(false);
    calls.clear();
    world.Step(0.02f);  // exactly one fixed step
    EXPECT_THAT(calls, UnorderedElementsAre("Walker.Update", "Walker.Update", "Runner.Update",
                                            "Walker.LateUpdate", "Walker.LateUpdate",
                                            "Walker.LateUpdate", "Stepper.FixedUpdate"));
    g_calls = nullptr;
}

}  // namespace
}  // namespace rf::test
