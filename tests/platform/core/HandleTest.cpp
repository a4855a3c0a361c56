/*
 * Destroys objects, lets new ones take their place, and checks that whatever still refers to the
 * old ones notices. A handle pairs a slot index with a generation, so reuse of the index alone
 * does not revive it. Most of the tests need a Step after Destroy, because only then are slot and
 * storage given up. The pool and update tests cover the other side of storage by class: separate
 * counts and a separate turn in the pass.
 */
#include "platform/ads/AdEvent.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

// Set only between SetUp and TearDown; a Ticker updated outside that span would write through
// null.
std::vector<std::string>* g_updates = nullptr;

// Two classes that note their Updates, to see the pass run class by class.
class Ticker : public Behaviour {
public:
    explicit Ticker(std::string label) : label_(std::move(label)) {}
    void Update() override { g_updates->push_back(label_); }

private:
    std::string label_;
};
// Adds nothing to Ticker, yet being a class of its own gives it its own pool and its own place in
// the update pass.
class Tocker : public Ticker {
public:
    using Ticker::Ticker;
};

class HandleTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it.
    std::vector<std::string> updates;
    TestWorld world;
    void SetUp() override { g_updates = &updates; }
    void TearDown() override { g_updates = nullptr; }
};

TEST_F(HandleTest, AStaleHandleReadsNoneAfterItsSlotAndStorageGoToANewObject) {
    Ref<GameObject> oldObject;
    Ref<Ticker> oldTicker;
    world.Load("Hall", [&] {
        auto& o = GameObject::Create("Old");
        oldObject = &o;
        oldTicker = &o.AddComponent<Ticker>("old");
    });
    // Kept only to compare addresses; it is not read through once the object is gone.
    Ticker* oldAddress = oldTicker.Get();
    const ObjectHandle oldHandle = oldTicker.handle();
    Destroy(oldObject.Get());
    world.Step();

    // The freed slot and the freed storage are the next ones taken.
    auto& fresh = GameObject::Create("New");
    Ticker& newTicker = fresh.AddComponent<Ticker>("new");
    EXPECT_EQ(&newTicker, oldAddress);
    EXPECT_EQ(newTicker.Handle().index, oldHandle.index);
    EXPECT_NE(newTicker.Handle().generation, oldHandle.generation);
    EXPECT_FALSE(oldTicker);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(oldTicker.Get(), nullptr);
    // Both refer to the same address and slot, so only the generation can tell them apart.
    EXPECT_FALSE(oldTicker == &newTicker);
    EXPECT_EQ(Ref<Ticker>(&newTicker).Get(), &newTicker);
}

TEST_F(HandleTest, EveryReuseOfASlotGivesANewGeneration) {
    world.Load("Hall", [] {});
    std::vector<Ref<GameObject>> dead;
    for (int round = 0; round < 5; ++round) {
        GameObject& o = GameObject::Create("Churn");
        // Each new object is checked against all earlier ones: none in round 0, four in round 4. A
        // generation that merely alternated would match again in round 2.
        for (const auto& old : dead) EXPECT_FALSE(old == &o) << "round " << round;
        dead.emplace_back(&o);
        Destroy(&o);
        world.Step();
    }
    for (const auto& old : dead) EXPECT_FALSE(old);
}

TEST_F(HandleTest, ComponentsOfOneClassShareTheirClassPool) {
    world.Load("Hall", [] {});
    ComponentPool& tickers = ComponentPool::Of<Ticker>();
    // Measured against the count before, so Tickers already alive would not upset the test.
    const size_t before = tickers.live();
    auto& a = GameObject::Create("A");
    a.AddComponent<Ticker>("a");
    a.AddComponent<Tocker>("b");
    // One more, not two: a Tocker is a Ticker by inheritance but is not counted in the Ticker
    // pool.
    EXPECT_EQ(tickers.live(), before + 1);
    EXPECT_NE(&ComponentPool::Of<Tocker>(), &tickers);
    Destroy(&a);
    world.Step();
    EXPECT_EQ(tickers.live(), before);
}

TEST_F(HandleTest, TheUpdatePassRunsClassByClassEachInStartOrder) {
    // Creation order is tick1, tock1, tick2, tock2; the expected list differs from it, which shows
    // the grouping by class.
    world.Load("Hall", [] {
        auto& one = GameObject::Create("One");
        one.AddComponent<Ticker>("tick1");
        one.AddComponent<Tocker>("tock1");
        GameObject::Create("Two").AddComponent<Ticker>("tick2");
        GameObject::Create("Three").AddComponent<Tocker>("tock2");
    });
    world.Step();
    EXPECT_THAT(updates, ElementsAre("tick1", "tick2", "tock1", "tock2"));
}

TEST_F(HandleTest, AdEventsSkipHandlersWhoseObjectHasGone) {
    Ref<GameObject> owner;
    world.Load("Hall", [&] { owner = &GameObject::Create("Listener"); });
    AdEvent<int> event;
    int heard = 0;
    event.Subscribe(owner->Handle(), [&](int n) { heard += n; });
    event.Invoke(1);
    Destroy(owner.Get());
    world.Step();
    // If the event checked the slot index alone, this object could pass for the owner and heard
    // would reach 11.
    GameObject::Create("TakesTheSlot");
    event.Invoke(10);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(event.subscriberCount(), 0u);
}

using HandleDeathTest = HandleTest;

TEST_F(HandleDeathTest, ADeadHandleUsedStopsTheGameWithAClearMessage) {
    // The child runs the test anew in a fresh process, except under an emulator, which
    // cannot start the cross-built program itself: there it is a fork of this one.
    GTEST_FLAG_SET(death_test_style,
                   std::string(ROBOTFORMS_EMULATOR).empty() ? "threadsafe" : "fast");
    Ref<GameObject> gone;
    world.Load("Hall", [&] { gone = &GameObject::Create("Gone"); });
    Destroy(gone.Get());
    world.Step();
    // Creates a new object after the slot was freed, so the handle has to be refused even when its
    // slot is occupied again.
    GameObject::Create("Reuses");
    // The test world keeps the log off the terminal; the dying child says it there.
    EXPECT_DEATH(
        {
            Log::SetEchoToStderr(true);
            (void)gone->name;
        },
        "a destroyed or empty object handle was used");
}

}  // namespace
}  // namespace rf::test
