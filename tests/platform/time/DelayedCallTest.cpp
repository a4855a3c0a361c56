#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class Clockwork : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    void Ring() { journal->push_back("Ring@" + std::to_string(Time::frameCount())); }
    void Tick() { journal->push_back("Tick"); }
    void CancelRing() { CancelInvoke(&Clockwork::Ring); }
    void CancelAll() { CancelInvoke(); }
    const OpTable* Operations() const override {
        // A name longer than a string keeps inline, to show it survives every repeat.
        static const OpTable table = OpTable::For<Clockwork>()
                                         .Add("Ring", &Clockwork::Ring)
                                         .Add("TickThroughTheWholeHall", &Clockwork::Tick);
        return &table;
    }
};

class DelayedCallTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    TestWorld world;
    Clockwork* clock = nullptr;

    void SetUp() override {
        world.Load("Hall", [&] {
            clock = &GameObject::Create("Clock").AddComponent<Clockwork>();
            clock->journal = &journal;
        });
        world.Step(0.1f);  // frame 1: started
    }
};

TEST_F(DelayedCallTest, RunsInTheFirstFrameThatReachesItsTime) {
    clock->Invoke(&Clockwork::Ring, 0.25f);
    EXPECT_TRUE(clock->IsInvoking(&Clockwork::Ring));
    world.Step(0.1f);  // 0.1 elapsed
    world.Step(0.1f);  // 0.2
    EXPECT_TRUE(journal.empty());
    world.Step(0.1f);  // 0.3: due
    EXPECT_THAT(journal, ElementsAre("Ring@4"));
    EXPECT_FALSE(clock->IsInvoking(&Clockwork::Ring));
}

TEST_F(DelayedCallTest, ExactDelaysDoNotSlipAFrame) {
    // 50 frames of 0.02 s add up to a hair under 1 s in floating point.
    clock->Invoke(&Clockwork::Ring, 1.f);
    for (int i = 0; i < 49; ++i) world.Step(0.02f);
    EXPECT_TRUE(journal.empty());
    world.Step(0.02f);
    EXPECT_THAT(journal, ElementsAre("Ring@51"));
}

TEST_F(DelayedCallTest, GameTimeDelaysStandStillWhileTheTimeScaleIsZero) {
    clock->Invoke(&Clockwork::Ring, 0.5f);
    world.SetTimeScale(0.f);
    world.Run(10.f, 0.1f);
    EXPECT_TRUE(journal.empty());
    world.SetTimeScale(1.f);
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(DelayedCallTest, CancelAndRepeat) {
    clock->InvokeRepeating(&Clockwork::Tick, 0.1f, 0.2f);
    clock->Invoke(&Clockwork::Ring, 0.3f);
    clock->CancelInvoke(&Clockwork::Ring);
    world.Run(0.6f, 0.1f);  // ticks at 0.1, 0.3, 0.5
    EXPECT_THAT(journal, ElementsAre("Tick", "Tick", "Tick"));
    clock->CancelInvoke();
    world.Run(1.f, 0.1f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_FALSE(clock->IsInvoking());
}

TEST_F(DelayedCallTest, ARepeatKeepsItsLongNameForCancelling) {
    clock->InvokeRepeating(&Clockwork::Tick, 0.1f, 0.1f);
    world.Run(0.5f, 0.1f);
    EXPECT_TRUE(clock->IsInvoking("TickThroughTheWholeHall"));
    clock->CancelInvoke("TickThroughTheWholeHall");
    const size_t ticks = journal.size();
    EXPECT_GE(ticks, 4u);
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(journal.size(), ticks);
    EXPECT_FALSE(clock->IsInvoking());
}

TEST_F(DelayedCallTest, ACallCancellingAnotherDueCallInTheSameFrameWins) {
    Clockwork& other = GameObject::Create("Other").AddComponent<Clockwork>();
    other.journal = &journal;
    // Both due in the same frame; the first cancels the second.
    clock->Invoke(&Clockwork::CancelRing, 0.1f);
    clock->Invoke(&Clockwork::Ring, 0.1f);
    other.Invoke(&Clockwork::Ring, 0.1f);
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("Ring@2"));  // only Other rang
}

TEST_F(DelayedCallTest, ACallCancellingAllOfItsOwnersCallsDropsTheDueOnesAndItsOwnRepeat) {
    Clockwork& other = GameObject::Create("Other").AddComponent<Clockwork>();
    other.journal = &journal;
    // Due in one frame: a repeating call that cancels everything of its owner, two more
    // of the owner's, already taken for this frame, and another owner's. One waits far
    // ahead.
    clock->InvokeRepeating(&Clockwork::CancelAll, 0.1f, 0.1f);
    clock->Invoke(&Clockwork::Ring, 0.1f);
    clock->Invoke(&Clockwork::Tick, 0.1f);
    clock->Invoke(&Clockwork::Ring, 50.f);
    other.Invoke(&Clockwork::Ring, 0.1f);
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("Ring@2"));  // only Other rang
    EXPECT_FALSE(clock->IsInvoking());
    EXPECT_EQ(world.engine().scheduler().Pending(), 0u);
    clock->Invoke(&Clockwork::Tick, 0.1f);  // the emptied list takes calls again
    EXPECT_TRUE(clock->IsInvoking(&Clockwork::Tick));
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("Ring@2", "Tick"));
}

TEST_F(DelayedCallTest, ByNameThroughTheOperationTable) {
    clock->Invoke("Ring", 0.1f);
    clock->Invoke("NoSuchOperation", 0.1f);
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("Ring@2"));
    EXPECT_TRUE(world.Logged("no operation \"NoSuchOperation\""));
}

// A member the class's table names and that name are one operation, whichever
// spelling asks, cancels or looks.
TEST_F(DelayedCallTest, MemberAndNameAreOneOperation) {
    clock->Invoke(&Clockwork::Ring, 0.1f);
    EXPECT_TRUE(clock->IsInvoking("Ring"));
    clock->CancelInvoke("Ring");
    EXPECT_FALSE(clock->IsInvoking(&Clockwork::Ring));

    clock->Invoke("Ring", 0.1f);
    EXPECT_TRUE(clock->IsInvoking(&Clockwork::Ring));
    clock->CancelInvoke(&Clockwork::Ring);
    EXPECT_FALSE(clock->IsInvoking("Ring"));

    // A member no table names is still its own operation, apart from the others.
    clock->Invoke(&Clockwork::Tick, 0.1f);
    clock->Invoke(&Clockwork::Ring, 0.1f);
    clock->CancelInvoke(&Clockwork::Tick);
    EXPECT_FALSE(clock->IsInvoking(&Clockwork::Tick));
    EXPECT_TRUE(clock->IsInvoking("Ring"));
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("Ring@2"));
}

TEST_F(DelayedCallTest, DisabledComponentsStillRunTheirCallsDestroyedOnesDoNot) {
    clock->Invoke(&Clockwork::Ring, 0.1f);
    clock->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(journal.size(), 1u);
    clock->Invoke(&Clockwork::Ring, 0.2f);
    Destroy(&clock->gameObject());
    world.Run(1.f, 0.1f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(DelayedCallTest, MessagesReachOnlyComponentsThatOfferTheOperation) {
    GameObject& target = clock->gameObject();
    target.SendMessage("Ring");
    target.SendMessage("ApplyDamage", 10);  // nobody offers it: silently nothing
    EXPECT_THAT(journal, ElementsAre("Ring@1"));
    target.SetActive(false);
    target.SendMessage("Ring");
    EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
}  // namespace rf::test
