/*
 * Places Spy components in small scenes and compares the callbacks they write to a shared log with
 * the exact order expected. Load runs the builder and then wakes what is active; each Step runs
 * one frame, in which starts, updates, pending destruction and scene changes are carried out. The
 * log is cleared between stages, so an expectation covers only what happened since, and a callback
 * that is absent from the list is as much a part of the check as one that is present.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "support/Spy.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the world, whose end still notes OnDestroy
    TestWorld world;

    // Without a label the log shows the object's name, as in "B:Awake". The returned reference
    // lets a builder set flags and hooks before Awake is called.
    Spy& SpyOn(GameObject& o, std::string label = {}) {
        return o.AddComponent<Spy>(&log, std::move(label));
    }
};

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeAnyStart) {
    world.Load("Hall", [&] {
        auto& a = GameObject::Create("A");
        SpyOn(a, "A1");
        SpyOn(a, "A2");
        auto& hidden = GameObject::Create("Hidden");
        SpyOn(hidden);
        hidden.SetActive(false);
        auto& b = GameObject::Create("B");
        SpyOn(b);
        // Nothing is called while the scene is being built.
        EXPECT_THAT(log, IsEmpty());
    });
    // Awake and OnEnable come as a pair for each component, so A1 is enabled before A2 wakes.
    // Hidden appears neither here nor among the starts.
    EXPECT_THAT(log, ElementsAre("A1:Awake", "A1:OnEnable", "A2:Awake", "A2:OnEnable", "B:Awake",
                                 "B:OnEnable"));
    log.clear();
    world.Step();
    EXPECT_THAT(log, ElementsAre("A1:Start", "A2:Start", "B:Start"));
}

TEST_F(LifecycleTest, StartComesOnceBeforeTheFirstUpdate) {
    Spy* spy = nullptr;
    world.Load("Hall", [&] { spy = &SpyOn(GameObject::Create("A")); });
    // Update calls are logged only with this flag, which is why other tests see no more than Start
    // after a Step.
    spy->recordUpdates = true;
    log.clear();
    // A frame of 0.02 s holds exactly one fixed step, hence one FixedUpdate in each.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_THAT(log, ElementsAre("A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate",
                                 "A:FixedUpdate", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, SetActiveWakesAndEnablesInsideTheCall) {
    GameObject* parent = nullptr;
    world.Load("Hall", [&] {
        parent = &GameObject::Create("P");
        SpyOn(*parent);
        auto& child = GameObject::Create("C", &parent->transform());
        SpyOn(child);
        auto& off = GameObject::Create("Off", &parent->transform());
        SpyOn(off);
        // Switched off itself, not just through its parent, so it stays asleep when the parent is
        // activated and never shows up in the log.
        off.SetActive(false);
        parent->SetActive(false);
    });
    EXPECT_THAT(log, IsEmpty());
    // Parent before child, and all of it before the call returns: no Step lies between this line
    // and the check.
    parent->SetActive(true);
    EXPECT_THAT(log, ElementsAre("P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"));
    log.clear();
    parent->SetActive(false);
    EXPECT_THAT(log, ElementsAre("P:OnDisable", "C:OnDisable"));
    log.clear();
    parent->SetActive(true);  // woken once only
    EXPECT_THAT(log, ElementsAre("P:OnEnable", "C:OnEnable"));
}

TEST_F(LifecycleTest, ComponentDisabledInAwakeWaitsUntilEnabled) {
    Spy* spy = nullptr;
    world.Load("Hall", [&] {
        spy = &SpyOn(GameObject::Create("A"));
        // Setting this after AddComponent is early enough, because Awake waits until the builder
        // has finished.
        spy->disableInAwake = true;
    });
    world.Step();
    world.Step();
    // Awake ran although the component then disabled itself, but in two frames there was no
    // OnEnable, Start or Update.
    EXPECT_THAT(log, ElementsAre("A:Awake"));
    EXPECT_EQ(spy->updates, 0);
    spy->SetEnabled(true);
    world.Step();
    // OnEnable comes from SetEnabled, Start from the next frame, and the first Update follows in
    // that same frame.
    EXPECT_THAT(log, ElementsAre("A:Awake", "A:OnEnable", "A:Start"));
    EXPECT_EQ(spy->updates, 1);
}

TEST_F(LifecycleTest, InstantiateWakesInsideTheCallAndStartsNextFrame) {
    Spy* maker = nullptr;
    Prefab prefab{"Copy", [&]() -> GameObject& {
                      auto& root = GameObject::Create("Copy");
                      auto& spy = SpyOn(root);
                      // Notes the position seen inside Awake, which proves that the copy is placed
                      // before it wakes: x is already 5, not 0.
                      spy.onAwake = [&](Spy& s) {
                          log.push_back("awake at " + std::to_string(s.transform().position().x));
                      };
                      GameObject::Create("Part", &root.transform()).transform().SetLocalPosition({0, 1, 0});
                      return root;
                  }};
    GameObject* copy = nullptr;
    world.Load("Hall", [&] { maker = &SpyOn(GameObject::Create("Maker")); });
    world.Step();
    maker->onUpdate = [&](Spy&) {
        // Maker updates every frame; the null check keeps it to a single copy.
        if (!copy) copy = Instantiate(prefab, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    };
    log.clear();
    world.Step();  // Maker's Update makes the copy
    // No Start yet, although the copy was made in the middle of a frame; it comes with the next
    // Step.
    EXPECT_THAT(log, ElementsAre("Copy:Awake", "awake at 5.000000", "Copy:OnEnable"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->transform().Find("Part")->position().y, 1.f);
    log.clear();
    world.Step();
    EXPECT_THAT(log, ElementsAre("Copy:Start"));
}

TEST_F(LifecycleTest, ACopyMadeWhileAnotherWakesWakesInsideItsAwakeEveryTime) {
    Prefab inner{"Inner", [&]() -> GameObject& {
                     auto& root = GameObject::Create("Inner");
                     SpyOn(root);
                     return root;
                 }};
    Prefab outer{"Outer", [&]() -> GameObject& {
                     auto& root = GameObject::Create("Outer");
                     // The inner copy is made while Outer is still in Awake. Its own Awake and
                     // OnEnable must finish there, ahead of Outer's OnEnable, while Tail, which
                     // belongs to the outer copy, keeps waiting for its turn.
                     SpyOn(root).onAwake = [&](Spy&) { Instantiate(inner); };
                     SpyOn(GameObject::Create("Tail", &root.transform()));
                     return root;
                 }};
    world.Load("Hall", [] {});
    // Repeated because bookkeeping left behind by a nested wake would upset only the rounds after
    // the first.
    for (int round = 0; round < 3; ++round) {
        log.clear();
        Instantiate(outer);
        EXPECT_THAT(log, ElementsAre("Outer:Awake", "Inner:Awake", "Inner:OnEnable",
                                     "Outer:OnEnable", "Tail:Awake", "Tail:OnEnable"))
            << "round " << round;
    }
}

TEST_F(LifecycleTest, InstantiateUnderAParentKeepsThePrefabLayout) {
    Prefab prefab{"Marker", [] () -> GameObject& {
                      auto& root = GameObject::Create("Marker");
                      root.transform().SetLocalPosition({0, 2, 0});
                      return root;
                  }};
    GameObject* holder = nullptr;
    world.Load("Hall", [&] {
        holder = &GameObject::Create("Holder");
        holder->transform().SetPosition({10, 0, 0});
    });
    // The template's position is kept as a local one: (0, 2, 0) under a holder at (10, 0, 0) gives
    // (10, 2, 0) in the world.
    GameObject* copy = Instantiate(prefab, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(10, 2, 0));
    // An empty prefab yields null and a log entry, so callers may test the result.
    EXPECT_EQ(Instantiate(Prefab{}), nullptr);
    EXPECT_TRUE(world.Logged("empty template"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Spy* a = nullptr;
    Ref<GameObject> child;
    world.Load("Hall", [&] {
        auto& o = GameObject::Create("A");
        a = &SpyOn(o);
        child = &GameObject::Create("Child", &o.transform());
        SpyOn(*child);
    });
    Ref<GameObject> ref(&a->gameObject());
    world.Step();
    log.clear();
    Destroy(ref.Get());
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    // Children go before their parent, and each object is disabled and destroyed before the next
    // one begins.
    EXPECT_THAT(log, ElementsAre("Child:OnDisable", "Child:OnDestroy", "A:OnDisable", "A:OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    Ref<GameObject> obj;
    world.Load("Hall", [&] { obj = &GameObject::Create("Wreck"); });
    Destroy(obj.Get(), 1.f);
    world.Run(0.9f);
    EXPECT_TRUE(obj);
    // With 0.9 s of the 1 s used up, five seconds at scale zero add nothing; the last 0.2 s bring
    // game time to 1.1 s and end the object.
    world.SetTimeScale(0.f);
    world.Run(5.f);
    EXPECT_TRUE(obj);
    world.SetTimeScale(1.f);
    world.Run(0.2f);
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, SceneChangeEndsTheOldSceneAndKeepsPersistentObjects) {
    Ref<GameObject> keeper, local;
    world.Load("One", [&] {
        keeper = &GameObject::Create("Keeper");
        SpyOn(*keeper);
        // The keeper's part in the scene change is silence: no OnDisable when the old scene ends
        // and no second Awake in the new one.
        DontDestroyOnLoad(keeper.Get());
        local = &GameObject::Create("Local");
        SpyOn(*local);
    });
    // Register only makes the scene known by name; unlike Load, it does not switch to it.
    world.Register("Two", [&] { SpyOn(GameObject::Create("New")); });
    world.Step();
    log.clear();
    SceneManager::LoadScene("two");  // letter case does not matter
    EXPECT_THAT(log, IsEmpty());
    world.Step();
    // The old scene has ended completely before the first object of the new one wakes. New has not
    // started by the end of this frame.
    EXPECT_THAT(log, ElementsAre("Local:OnDisable", "Local:OnDestroy", "New:Awake", "New:OnEnable"));
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndTheSceneStays) {
    world.Load("One", [] { GameObject::Create("A"); });
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(42);
    // Scene changes are carried out in a Step, so one is needed to show that neither request was
    // kept pending.
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
    EXPECT_TRUE(world.Logged("\"Nowhere\" is not in the build"));
    EXPECT_TRUE(world.Logged("\"#42\" is not in the build"));
}

TEST_F(LifecycleTest, HandlesReadNoneAfterDestruction) {
    Ref<Spy> spy;
    Ref<Transform> t;
    world.Load("Hall", [&] {
        auto& o = GameObject::Create("A");
        spy = &SpyOn(o);
        t = &o.transform();
    });
    // Made from the typed handle while the object lives; the conversion to a base class must not
    // lose the ability to notice its end.
    Ref<Component> asBase = spy;
    Destroy(&spy->gameObject());
    world.Step();
    EXPECT_FALSE(spy);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(t);
    EXPECT_EQ(spy.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Spy* spy = nullptr;
    world.Load("Hall", [&] { spy = &SpyOn(GameObject::Create("A")); });
    // Taken beforehand, since the spy can no longer be asked for its object after the Step.
    GameObject& o = spy->gameObject();
    Destroy(spy);
    world.Step();
    EXPECT_EQ(o.GetComponent<Spy>(), nullptr);
    EXPECT_TRUE(o.IsAlive());
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
    world.Load("Hall", [&] {
        SpyOn(GameObject::Create("A"));
        auto& off = GameObject::Create("Off");
        SpyOn(off);
        // Never woken, so it must hear neither of the two messages.
        off.SetActive(false);
    });
    log.clear();
    world.engine().SendApplicationPause(true);
    world.engine().SendApplicationPause(false);
    EXPECT_THAT(log, ElementsAre("A:Pause", "A:Resume"));
}

}  // namespace
}  // namespace rf::test
