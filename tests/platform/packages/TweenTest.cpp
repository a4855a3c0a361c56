/*
 * Starts tweens on one object in a test world and checks the scale, rotation, run state and log
 * lines that follow. The fixture loads a scene with that object before each of its tests; a test
 * then starts tweens through the static Tween calls, moves time on with Step or Run, and reads the
 * transform or the object's TweenRunner. The easing curves are checked on their own as plain
 * functions, without a world.
 */
#include "platform/packages/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace rf::test {
namespace {

// Seconds per step: a tween of 0.2 s spans ten of them.
constexpr float kFrame = 0.02f;

// Counts the completion calls it hears by name.
class Listener : public Component {
public:
    int done = 0;
    void Done() { ++done; }
    const OpTable* Operations() const override {
        // Built on the first call and shared by all Listeners; "Done" is the name a tween gives as
        // its "oncomplete".
        static const OpTable table = OpTable::For<Listener>().Add("Done", &Listener::Done);
        return &table;
    }
};

class TweenTest : public ::testing::Test {
protected:
    TestWorld world;
    // Filled in by the scene builder that SetUp passes to Load, so it is null until then.
    GameObject* object = nullptr;

    void SetUp() override {
        world.Load("Tweens", [this] { object = &GameObject::Create("Tweened"); });
    }
    glm::vec3 Scale() const { return object->transform().localScale(); }
    float ZAngle() const { return object->transform().localEulerAngles().z; }
};

struct CurveCase {
    EaseType type;
    float expectedAtHalf;
    float tolerance;
};

class EasingCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurveTest, StartsAtZeroAndEndsExactlyAtOne) {
    const CurveCase& c = GetParam();
    // Both ends are compared exactly; only the midpoint has a tolerance.
    EXPECT_EQ(easing::Apply(c.type, 0.f), 0.f);
    EXPECT_EQ(easing::Apply(c.type, 1.f), 1.f);
    EXPECT_NEAR(easing::Apply(c.type, 0.5f), c.expectedAtHalf, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingCurveTest,
                         ::testing::Values(CurveCase{EaseType::linear, 0.5f, 1e-6f},
                                           // Settled to within a few hundredths by then.
                                           CurveCase{EaseType::easeOutElastic, 1.f, 0.05f}));

TEST(EasingTest, ElasticOvershootsOnTheWay) {
    float highest = 0.f;
    // Dividing by a float matters: i / 100 in integers would be 0 for every sample but the last.
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, easing::OutElastic(i / 100.f));
    EXPECT_GT(highest, 1.2f);
}

TEST_F(TweenTest, ScaleRunsToItsTargetStopsAndCallsItsTargetOnce) {
    auto& listener = object->AddComponent<Listener>();
    Tween::ScaleTo(*object, {{"x", 2.f}, {"y", 3.f}, {"time", 0.5f}, {"oncomplete", "Done"}});
    world.Step(kFrame);
    // With the first step, 0.26 s of the 0.5 s have been simulated, so x, on its way from 1 to 2,
    // must be well between the two.
    world.Run(0.24f, kFrame);
    EXPECT_GT(Scale().x, 1.2f);
    EXPECT_LT(Scale().x, 1.8f);
    EXPECT_EQ(listener.done, 0);
    // This goes past the end, to 0.66 s, so a second completion call would show up as well.
    world.Run(0.4f, kFrame);
    EXPECT_EQ(Scale(), glm::vec3(2.f, 3.f, 1.f));  // "z" not given: kept
    EXPECT_EQ(listener.done, 1);
    EXPECT_EQ(object->GetComponent<TweenRunner>()->Running(TweenKind::Scale), nullptr);
}

TEST_F(TweenTest, PingPongRunsBackAndForthWithoutEnd) {
    Tween::ScaleTo(*object, {{"x", 3.f}, {"time", 0.2f}, {"loopType", LoopType::pingPong}});
    // Both start outside the range from 1 to 3, so the first step already replaces them.
    float lowest = 10.f, highest = 0.f;
    for (int i = 0; i < 100; ++i) {  // two seconds: ten runs
        world.Step(kFrame);
        lowest = std::min(lowest, Scale().x);
        highest = std::max(highest, Scale().x);
    }
    EXPECT_NEAR(lowest, 1.f, 1e-4f);
    EXPECT_NEAR(highest, 3.f, 1e-4f);
    EXPECT_NE(object->GetComponent<TweenRunner>()->Running(TweenKind::Scale), nullptr);
}

TEST_F(TweenTest, RotationBySpeedTakesTheShorterWayRound) {
    object->transform().SetLocalEulerAngles({0.f, 0.f, 5.f});
    Tween::RotateTo(*object, {{"z", -5.f}, {"speed", 45.f}, {"easeType", EaseType::linear}});
    const TweenRun* run = object->GetComponent<TweenRunner>()->Running(TweenKind::Rotate);
    ASSERT_NE(run, nullptr);
    // With "speed" given, the run's time is distance over speed: 10 / 45 is about 0.222 s.
    EXPECT_NEAR(run->time, 10.f / 45.f, 1e-5f);  // 10 degrees, not 350
    world.Step(kFrame);
    world.Step(kFrame);
    // Two steps in, the angle is 5 - 45 * 0.04 = 3.2 degrees.
    EXPECT_NEAR(ZAngle(), 5.f - 45.f * 2 * kFrame, 0.01f);
    world.Run(0.3f, kFrame);
    // Euler angles read back from 0 up to 360, so -5 appears as 355.
    EXPECT_NEAR(ZAngle(), 355.f, 0.01f);
}

TEST_F(TweenTest, ArgumentNamesIgnoreLetterCaseAndUnknownOnesAreSaidOnceAndSkipped) {
    Tween::ScaleTo(*object, {{"X", 2.f}, {"time", 0.1f}, {"easetype", "EASEOUTELASTIC"},
                             {"wobble", 3.f}, {"LOOPTYPE", "pingPong"}});
    Tween::ScaleTo(*object, {{"x", 2.f}, {"time", 0.1f}, {"easeType", EaseType::easeOutElastic},
                             {"wobble", 3.f}, {"loopType", LoopType::pingPong}});
    const TweenRun* run = object->GetComponent<TweenRunner>()->Running(TweenKind::Scale);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->to.x, 2.f);
    EXPECT_EQ(run->ease, EaseType::easeOutElastic);
    EXPECT_EQ(run->loop, LoopType::pingPong);
    int lines = 0;
    // The comparison adds 0 or 1, which counts the lines holding the word; both calls above pass
    // it.
    for (const auto& line : world.logs()) lines += line.text.find("wobble") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
    Tween::ScaleTo(*object, {{"x", 5.f}, {"time", 1.f}});
    Tween::RotateTo(*object, {{"y", 90.f}, {"time", 1.f}});
    world.Run(0.5f, kFrame);
    // Takes over halfway through the first scale run, which would have ended at 5.
    Tween::ScaleTo(*object, {{"x", 0.5f}, {"time", 0.2f}});
    world.Run(1.f, kFrame);
    EXPECT_FLOAT_EQ(Scale().x, 0.5f);
    EXPECT_NEAR(object->transform().localEulerAngles().y, 90.f, 0.01f);  // the other kind ran on
}

TEST_F(TweenTest, StandsStillAtTimeScaleZero) {
    Tween::ScaleTo(*object, {{"x", 2.f}, {"time", 0.2f}});
    world.Step(kFrame);
    // Taken one step into the run; a tween that ignored the time scale would reach 2 during the
    // second that follows.
    const float before = Scale().x;
    world.SetTimeScale(0.f);
    world.Run(1.f, kFrame);
    EXPECT_EQ(Scale().x, before);
}

TEST_F(TweenTest, ACompletionNobodyOffersIsSaidOnce) {
    // A looping run of 0.05 s completes several times in 0.5 s, yet the missing name may be logged
    // only once.
    Tween::ScaleTo(*object, {{"x", 2.f}, {"time", 0.05f}, {"looptype", "loop"}, {"oncomplete", "Nope"}});
    world.Run(0.5f, kFrame);
    int lines = 0;
    for (const auto& line : world.logs()) lines += line.text.find("\"Nope\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rf::test
