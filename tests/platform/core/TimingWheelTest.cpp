// The timing wheel against a plain model: whatever the ticks (near, a level apart,
// ages ahead) and however time passes (a tick at a time, across level boundaries,
// in long jumps), a record comes out exactly once, at its tick, unless taken out.
#include "platform/core/TimingWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace rf::test {
namespace {

struct Timer : WheelNode {
    std::uint64_t due = 0;
    bool out = false;
    bool removed = false;
};

struct Pace {
    std::string name;
    std::vector<std::uint64_t> steps;  // taken in turn, over and over
    friend void PrintTo(const Pace& pace, std::ostream* out) { *out << pace.name; }
};

class TimingWheelTest : public ::testing::TestWithParam<Pace> {};

TEST_P(TimingWheelTest, EachRecordComesOutAtItsTickAndOnlyThen) {
    std::mt19937_64 random(7);
    std::vector<Timer> timers(3000);
    TimingWheel wheel;
    std::uint64_t now = 0;
    size_t next = 0;
    auto add = [&](Timer& t) {
        // Spread over every level: a few ticks ahead up to 2^40 ahead.
        const int bits = static_cast<int>(random() % 41);
        t.due = now + (random() & ((std::uint64_t{1} << bits) - 1));
        wheel.Insert(t, t.due);
    };
    for (; next < 1000; ++next) add(timers[next]);
    const auto& steps = GetParam().steps;
    std::vector<WheelNode*> taken;
    auto oddOnes = [](WheelNode& n) { return static_cast<Timer&>(n).due % 2 == 1; };
    for (int round = 0; round < 4000; ++round) {
        now += steps[static_cast<size_t>(round) % steps.size()];
        // At the present tick only the odd ones are due yet; the even ones wait.
        wheel.TakeDue(now, oddOnes, taken);
        for (WheelNode* n : taken) {
            Timer& t = static_cast<Timer&>(*n);
            ASSERT_FALSE(t.out);
            ASSERT_FALSE(t.removed);
            ASSERT_TRUE(t.due < now || (t.due == now && t.due % 2 == 1))
                << "tick " << t.due << " came out at " << now;
            t.out = true;
        }
        taken.clear();
        // Records added and taken out while time passes.
        if (next < timers.size()) add(timers[next++]);
        Timer& victim = timers[random() % next];
        if (!victim.out && !victim.removed) {
            wheel.Remove(victim);
            victim.removed = true;
        }
    }
    size_t waiting = 0;
    for (size_t i = 0; i < next; ++i) {
        const Timer& t = timers[i];
        if (t.out || t.removed) continue;
        ++waiting;
        EXPECT_TRUE(t.due > now || (t.due == now && t.due % 2 == 0))
            << "tick " << t.due << " still waits at " << now;
    }
    EXPECT_EQ(wheel.size(), waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, TimingWheelTest,
    ::testing::Values(Pace{"TickByTick", {1}}, Pace{"FrameLike", {1, 1, 2, 1, 0}},
                      Pace{"AcrossLevelBoundaries", {63, 1, 4095, 64, 262143}},
                      Pace{"LongJumps", {1, std::uint64_t{1} << 30, 17, std::uint64_t{1} << 36}}),
    [](const ::testing::TestParamInfo<Pace>& info) { return info.param.name; });

TEST(TimingWheelEdgeTest, TicksBeforeThePresentWaitInItsBucketAndTicksPastTheEndNeverCome) {
    TimingWheel wheel;
    std::vector<WheelNode*> taken;
    auto none = [](WheelNode&) { return false; };
    auto all = [](WheelNode&) { return true; };
    wheel.TakeDue(100, none, taken);
    Timer late, never;
    wheel.Insert(late, 3);  // asked for a tick already passed
    wheel.Insert(never, TimingWheel::kLastTick + 5);
    wheel.TakeDue(100, none, taken);
    EXPECT_TRUE(taken.empty());  // the present's own tick asks the test
    wheel.TakeDue(101, none, taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], &late);
    taken.clear();
    wheel.TakeDue(TimingWheel::kLastTick - 1, all, taken);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(wheel.size(), 1u);
    wheel.Remove(never);
    EXPECT_EQ(wheel.size(), 0u);
}

}  // namespace
}  // namespace rf::test
