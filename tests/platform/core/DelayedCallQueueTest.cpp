// The delayed-call queue at the edges of its wheel: calls asked for the same time
// run in the order they were asked, whatever owner, frame or distance they came
// from; calls seconds, minutes or hours ahead run in the first frame that reaches
// them; an owner's calls go with it.
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {
namespace {

struct Ran {
    std::string who;
    double at;        // game time of the frame that ran it
    double previous;  // game time of the frame before
};

class Caller : public Behaviour {
public:
    std::vector<Ran>* log = nullptr;
    std::string label;
    double previous = 0.0;  // noted after the frame's calls have run
    void Call() { log->push_back({label, Time::timeAsDouble(), previous}); }
    void LateUpdate() override { previous = Time::timeAsDouble(); }
};

class DelayedCallQueueTest : public ::testing::Test {
protected:
    std::vector<Ran> ran;
    TestWorld world;
    std::vector<Caller*> callers;

    void Build(int count) {
        world.Load("Hall", [&] {
            for (int i = 0; i < count; ++i) {
                auto& c = GameObject::Create("C" + std::to_string(i)).AddComponent<Caller>();
                c.log = &ran;
                c.label = "C" + std::to_string(i);
                callers.push_back(&c);
            }
        });
        world.Step(0.125f);  // game time 0.125: every Start
    }
    std::vector<std::string> Who() const {
        std::vector<std::string> names;
        for (const Ran& r : ran) names.push_back(r.who);
        return names;
    }
};

TEST_F(DelayedCallQueueTest, CallsDueTogetherRunInTheOrderTheyWereAsked) {
    Build(40);
    // Owners interleaved, and the same due time asked from two frames: frame times
    // and delays are exact in binary, so 0.125 + 0.5 and 0.25 + 0.375 are one time.
    std::vector<std::string> asked;
    for (int i = 0; i < 40; i += 2) {
        callers[static_cast<size_t>(39 - i)]->Invoke(&Caller::Call, 0.5f);
        asked.push_back(callers[static_cast<size_t>(39 - i)]->label);
    }
    callers[0]->Invoke(&Caller::Call, 100.f);  // far ahead, in another level of the wheel
    world.Step(0.125f);
    for (int i = 1; i < 40; i += 2) {
        callers[static_cast<size_t>(i)]->Invoke(&Caller::Call, 0.375f);
        asked.push_back(callers[static_cast<size_t>(i)]->label);
    }
    world.Step(0.125f);
    world.Step(0.125f);
    EXPECT_TRUE(ran.empty());
    world.Step(0.125f);  // 0.625: all forty
    EXPECT_EQ(Who(), asked);
}

TEST_F(DelayedCallQueueTest, CallsFarAheadRunInTheFirstFrameThatReachesThem) {
    Build(1);
    Caller& c = *callers[0];
    // Delays on either side of the wheel's buckets and levels (a second holds 64
    // ticks; levels hold 64, 4096 and 262144 of them).
    const std::vector<float> delays = {0.01f, 0.99f, 1.f, 63.9f, 64.f, 64.02f, 1000.5f, 4100.f};
    const double asked = Time::timeAsDouble();
    for (float d : delays) c.Invoke(&Caller::Call, d);
    world.SetTimeScale(37.f);  // long uneven frames: about 0.62 s of game time each
    world.RunUntil([&] { return ran.size() == delays.size(); }, 100000, 1.f / 60.f);
    ASSERT_EQ(ran.size(), delays.size());
    for (size_t i = 0; i < delays.size(); ++i) {
        const double due = asked + delays[i];
        EXPECT_GE(ran[i].at + 1e-6, due) << "delay " << delays[i];
        EXPECT_LT(ran[i].previous, due) << "delay " << delays[i] << " ran a frame late";
    }
}

TEST_F(DelayedCallQueueTest, ADestroyedOwnersCallsLeaveWithItAndNeverRun) {
    Build(3);
    for (Caller* c : callers) {
        c->Invoke(&Caller::Call, 0.25f);
        c->InvokeRepeating(&Caller::Call, 1000.f, 1.f);
    }
    EXPECT_EQ(world.engine().scheduler().Pending(), 6u);
    Destroy(&callers[1]->gameObject());
    world.Step(0.125f);  // the end of this frame carries the destruction out
    EXPECT_EQ(world.engine().scheduler().Pending(), 4u);
    // A new object takes the freed storage and handle slots at once: none of the
    // old owner's calls are its own.
    auto& heir = GameObject::Create("Heir").AddComponent<Caller>();
    heir.log = &ran;
    heir.label = "Heir";
    EXPECT_FALSE(heir.IsInvoking());
    EXPECT_FALSE(heir.IsInvoking(&Caller::Call));
    heir.Invoke(&Caller::Call, 0.125f);
    world.Run(1.f, 0.125f);
    EXPECT_EQ(Who(), (std::vector<std::string>{"C0", "C2", "Heir"}));
    EXPECT_TRUE(callers[0]->IsInvoking(&Caller::Call));  // the repeating one waits on
    callers[0]->CancelInvoke();
    EXPECT_FALSE(callers[0]->IsInvoking());
    EXPECT_EQ(world.engine().scheduler().Pending(), 1u);
}

}  // namespace
}  // namespace rf::test
