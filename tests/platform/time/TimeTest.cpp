/*
 * Checks how the clock turns real steps into game time and fixed updates, and how the random
 * numbers behave for a given seed. A counting component records its fixed updates while the world
 * is stepped by hand at different time scales. The random test builds two worlds in turn from one
 * seed and compares what they draw.
 */
#include "platform/core/GameObject.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace rf::test {
namespace {

class StepCounter : public Behaviour {
public:
    int fixed = 0;
    float lastFixedDelta = 0.f;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed update deltaTime gives the fixed step, 0.02, and not the frame's 0.1;
        // hence five calls for the first frame.
        lastFixedDelta = Time::deltaTime();
    }
};

TEST(TimeTest, FixedStepsFollowScaledTimeAndFrameTimeIsCapped) {
    TestWorld world;
    StepCounter* counter = nullptr;
    world.Load("Hall", [&] { counter = &GameObject::Create("C").AddComponent<StepCounter>(); });
    world.Step(0.1f);
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
    world.SetTimeScale(0.f);
    world.Step(0.1f);
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    world.SetTimeScale(1.f);
    const float before = Time::time();
    world.Step(2.f);  // a long stall counts as a third of a second of game time
    EXPECT_NEAR(Time::time() - before, 1.f / 3.f, 1e-5);
    // Real time is neither scaled nor capped: 0.1 + 0.1 + 2 seconds.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.2f, 1e-4);
}

TEST(RandomTest, WholeNumbersStayInTheHalfOpenRangeAndRepeatWithTheSeed) {
    std::vector<int> first, second;
    std::set<int> seen;
    for (auto* out : {&first, &second}) {
        TestWorld world(42);
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(0, 4);
            out->push_back(v);
            seen.insert(v);
        }
        // An empty or reversed range returns its first bound.
        EXPECT_EQ(Random::Range(3, 3), 3);
        EXPECT_EQ(Random::Range(5, 2), 5);
        const float f = Random::Range(1.f, 2.f);
        EXPECT_TRUE(f >= 1.f && f <= 2.f);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace rf::test
