/*
 * Follows pooled copies from prewarming through Get and Return to the end of their scene. Each
 * copy carries a Spy, which writes its lifecycle calls into the shared journal, and a Fuse, which
 * counts delayed calls and routine turns. The tests clear the journal before the stretch they care
 * about, and step the world where Start, timers or destruction need time to pass.
 */
#include "platform/scene/ObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/Spy.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A shot that goes off later and hums while it flies.
class Fuse : public Behaviour {
public:
    int blasts = 0;
    int hums = 0;
    void Blast() { ++blasts; }
    // Waits before it counts, so starting it adds nothing and each later frame adds one. It has no
    // end of its own and runs until something stops it.
    Routine Hum() {
        for (;;) {
            co_await NextFrame{};
            ++hums;
        }
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // Declared before world and so destroyed after it: a Spy that writes while the world is torn
    // down still finds the journal alive.
    std::vector<std::string> journal;
    TestWorld world;
    // The builder runs for each new copy, not for each Get, and all copies write to the same
    // journal.
    Prefab shot{"Shot", [this]() -> GameObject& {
                    auto& root = GameObject::Create("Shot");
                    root.AddComponent<Spy>(&journal);
                    root.AddComponent<Fuse>();
                    return root;
                }};

    void SetUp() override {
        world.Load("Range", [] { GameObject::Create("Ground"); });
        world.Step();
    }
};

TEST_F(ObjectPoolTest, ACopySeesAwakeAndStartOnceAndOnEnableOnEveryGet) {
    ObjectPool::Prewarm(shot, 2);
    EXPECT_THAT(journal, IsEmpty());  // prewarmed copies sleep until their first Get
    EXPECT_EQ(ObjectPool::CountInactive(shot), 2);

    GameObject* first = ObjectPool::Get(shot, {1.f, 2.f, 3.f});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().position(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_THAT(journal, ElementsAre("Shot:Awake", "Shot:OnEnable"));
    // Get wakes and enables the copy at once, but Start waits for the next step.
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Shot:Awake", "Shot:OnEnable", "Shot:Start"));
    EXPECT_EQ(ObjectPool::CountInactive(shot), 1);

    journal.clear();
    ObjectPool::Return(first);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_THAT(journal, ElementsAre("Shot:OnDisable"));
    // A second entry for the same copy would let two later Gets hand out one object.
    ObjectPool::Return(first);  // already home: nothing
    EXPECT_EQ(ObjectPool::CountInactive(shot), 2);

    journal.clear();
    GameObject* again = ObjectPool::Get(shot, {4.f, 0.f, 0.f});
    EXPECT_EQ(again, first);  // the copy returned last comes out first
    world.Step();
    // Neither Awake nor Start appears again, even after a full step, so state for each use has to
    // be reset in OnEnable.
    EXPECT_THAT(journal, ElementsAre("Shot:OnEnable"));
    EXPECT_EQ(again->transform().position(), glm::vec3(4.f, 0.f, 0.f));
}

TEST_F(ObjectPoolTest, AReturnedCopyRunsNoDelayedCallOrRoutine) {
    GameObject* copy = ObjectPool::Get(shot, {});
    Fuse& fuse = *copy->GetComponent<Fuse>();
    fuse.Invoke(&Fuse::Blast, 0.5f);
    fuse.StartCoroutine(fuse.Hum());
    world.Step(0.1f);
    EXPECT_EQ(fuse.hums, 1);
    // Returned after 0.1 s, with the blast due at 0.5 s. The second that follows runs well past
    // that moment, so a call left waiting would show.
    ObjectPool::Return(copy);
    world.Run(1.f, 0.1f);
    EXPECT_EQ(fuse.blasts, 0);
    EXPECT_EQ(fuse.hums, 1);
    // Out again, it starts clean.
    EXPECT_EQ(ObjectPool::Get(shot, {}), copy);
    EXPECT_FALSE(fuse.IsInvoking());
}

TEST_F(ObjectPoolTest, ReturnLaterAndObjectsNoPoolMade) {
    GameObject* copy = ObjectPool::Get(shot, {});
    ObjectPool::Return(copy, 0.5f);
    // At 0.4 s the copy is still out; the next 0.2 s carry it past the 0.5 s delay.
    world.Run(0.4f, 0.1f);
    EXPECT_TRUE(copy->activeInHierarchy());
    world.Run(0.2f, 0.1f);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->GetComponent<PoolMember>()->isInPool());

    // An object no pool made ends, as Destroy would end it.
    Ref<GameObject> loose(&GameObject::Create("Loose"));
    ObjectPool::Return(loose.Get());
    world.Step();
    // The Ref reads as empty once its object has ended, where a plain pointer would dangle.
    EXPECT_FALSE(loose);
}

TEST_F(ObjectPoolTest, CopiesEndWithTheirSceneAndADestroyedCopyIsNeverHandedOut) {
    GameObject* kept = ObjectPool::Get(shot, {});
    Ref<GameObject> destroyed(ObjectPool::Get(shot, {}));
    ObjectPool::Return(kept);
    ObjectPool::Return(destroyed.Get());
    // This copy was returned last, so it would be the next one out. Destroying it while it waits
    // shows that Get passes over it and hands out the other.
    Destroy(destroyed.Get());
    world.Step();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(ObjectPool::CountInactive(shot), 1);
    EXPECT_EQ(ObjectPool::Get(shot, {}), kept);
    EXPECT_NE(ObjectPool::Get(shot, {}), nullptr);  // a fresh copy when none waits
    // Lets the fresh copy's Start run now, so that it does not land in the journal after the
    // clear.
    world.Step();

    journal.clear();
    world.Register("Next", [] { GameObject::Create("Field"); });
    SceneManager::LoadScene("Next");
    world.Step();
    // Two copies are out at this point, the kept one and the fresh one. Each is disabled and
    // destroyed before the other's turn.
    EXPECT_THAT(journal, ElementsAre("Shot:OnDisable", "Shot:OnDestroy", "Shot:OnDisable",
                                     "Shot:OnDestroy"));
    EXPECT_EQ(ObjectPool::CountInactive(shot), 0);
}

}  // namespace
}  // namespace rf::test
