// The engine's bookkeeping under many objects: what ends runs nothing afterwards,
// what stays runs as if alone, whatever the queues hold.
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class Unit : public Behaviour {
public:
    int calls = 0;
    int resumes = 0;
    void Ring() { ++calls; }
    Routine Tick(float seconds) {
        for (;;) {
            co_await WaitForSeconds{seconds};
            ++resumes;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

TEST(ChurnTest, DestroyedObjectsRunNoCallOrRoutineAmongThousandsPending) {
    TestWorld world;
    std::vector<Unit*> units;
    world.Load("Crowd", [] {
        for (int i = 0; i < 4000; ++i) GameObject::Create("Unit").AddComponent<Unit>();
    });
    for (GameObject* o : SceneManager::GetActiveScene().Objects()) {
        Unit* u = o->GetComponent<Unit>();
        u->Invoke(&Unit::Ring, 0.5f);
        u->InvokeRepeating(&Unit::Ring, 0.25f, 0.25f);
        u->StartCoroutine(u->Tick(0.25f));
        u->StartCoroutine(u->EveryFrame());
        units.push_back(u);
    }
    world.Step(0.1f);
    // Every other one ends; destroying cancels nothing by walking, so this is where
    // a queue that forgets to check its owners would call freed memory.
    std::vector<Ref<Unit>> kept;
    for (size_t i = 0; i < units.size(); ++i) {
        if (i % 2) Destroy(&units[i]->gameObject());
        else kept.emplace_back(units[i]);
    }
    world.Step(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 2000u);
    EXPECT_EQ(world.engine().routines().Count(), 4000u);
    for (int i = 0; i < 3000; ++i) {  // churn: the queues fill with the calls of the dead
        GameObject& o = GameObject::Create("Shot");
        Unit& u = o.AddComponent<Unit>();
        u.Invoke(&Unit::Ring, 100.f);
        u.StartCoroutine(u.Tick(100.f));
        Destroy(&o);
    }
    world.Run(0.9f, 0.1f);  // 1.1 s in all
    for (const auto& u : kept) {
        ASSERT_TRUE(u);
        EXPECT_EQ(u->calls, 1 + 4);  // once at 0.5, repeating at 0.25 .. 1.0
        EXPECT_EQ(u->resumes, 3 + 11);  // waits from each resume: 0.3, 0.6, 0.9; every frame
    }
    EXPECT_EQ(world.engine().routines().Count(), 4000u);
    EXPECT_LE(world.engine().scheduler().Pending(), 2000u);
}

// Routines whose waits end in the same pass resume in the order they were started,
// whatever they waited for.
TEST(ChurnTest, RoutinesDueTogetherResumeInStartOrder) {
    TestWorld world;
    std::vector<std::string> order;
    struct Waiter : Behaviour {
        std::vector<std::string>* order = nullptr;
        Routine Seconds(std::string name, float s) {
            co_await WaitForSeconds{s};
            order->push_back(name);
        }
        Routine Frame(std::string name) {
            co_await NextFrame{};
            order->push_back(name);
        }
        Routine Until(std::string name) {
            co_await WaitUntil{[this] { return order->size() >= 2; }};
            order->push_back(name);
        }
    };
    Waiter* w = nullptr;
    world.Load("Hall", [&] { w = &GameObject::Create("W").AddComponent<Waiter>(); });
    w->order = &order;
    world.Step(0.1f);
    w->StartCoroutine(w->Until("until"));  // true only once two others went on
    w->StartCoroutine(w->Seconds("later", 0.15f));
    w->StartCoroutine(w->Seconds("soon", 0.05f));
    w->StartCoroutine(w->Frame("frame"));
    world.Step(0.1f);
    EXPECT_THAT(order, ElementsAre("soon", "frame"));
    world.Step(0.1f);
    EXPECT_THAT(order, ElementsAre("soon", "frame", "until", "later"));
}

}  // namespace
}  // namespace rf::test
