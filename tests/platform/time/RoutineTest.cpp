/*
 * Drives routines by hand through a TestWorld and checks the exact frame on which they resume,
 * stop or end. The routines append text tagged with the current frame number to a journal, so one
 * list comparison proves both order and timing. The fixture loads a scene, hands its component a
 * journal and spends frame 1; the tests then start routines and advance in steps of 0.1 seconds,
 * so the expected frame numbers follow from counting steps. The async load test builds its own
 * world and polls a scene load from inside a routine.
 */
#include "platform/core/ComponentPool.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class Runner : public Behaviour {
public:
    // Borrowed from the test, and must be set before a routine runs because Note writes straight
    // through it.
    std::vector<std::string>* journal = nullptr;
    // The frame is read as the note is written, so the tag tells when the routine resumed, not
    // when it was started.
    void Note(const std::string& s) { journal->push_back(s + "@" + std::to_string(Time::frameCount())); }

    Routine Steps() {
        Note("begin");
        co_await NextFrame{};
        Note("next");
        co_await WaitForSeconds{0.5f};
        Note("half");
        co_await WaitForSecondsRealtime{1.f};
        Note("real");
        co_await WaitForFixedUpdate{};
        Note("fixed");
        co_await WaitForEndOfFrame{};
        Note("end");
    }
    // The wait comes before the note, so starting this writes nothing and the first tick belongs
    // to the following frame. It never finishes by itself: a test has to stop it or end its owner.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Note("tick");
        }
    }
    Routine Outer() {
        // Inner is started while this argument is evaluated, so it is already waiting when Outer
        // suspends on its handle.
        co_await StartCoroutine(Inner());
        Note("outer done");
    }
    Routine Inner() {
        co_await WaitForSeconds{0.2f};
        Note("inner done");
    }
    Routine GameWait(float s) {
        co_await WaitForSeconds{s};
        Note("game");
    }
    // A frame too big for the shared pools of frames comes from the heap instead.
    Routine BigFrame() {
        // Read again after the wait, so the array must live in the coroutine frame and not on the
        // stack, which pushes that frame past 6000 bytes.
        std::array<char, 6000> scratch{};
        scratch[5999] = 'x';
        co_await NextFrame{};
        Note(std::string("big ") + scratch[5999]);
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime{s};
        Note("real");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before the world and so destroyed after it: the runner's pointer stays valid
    // through the world's teardown.
    std::vector<std::string> journal;
    TestWorld world;
    Runner* runner = nullptr;

    void SetUp() override {
        world.Load("Hall", [&] {
            runner = &GameObject::Create("Runner").AddComponent<Runner>();
            runner->journal = &journal;
        });
        world.Step(0.1f);  // frame 1
    }
};

TEST_F(RoutineTest, EachKindOfWait) {
    runner->StartCoroutine(runner->Steps());
    EXPECT_THAT(journal, ElementsAre("begin@1"));  // ran to its first wait inside the call
    world.Run(2.f, 0.1f);
    // The 0.5 second wait begins on frame 2 and ends five steps later on 7; the real second takes
    // ten more, to 17. The fixed wait then lands on 18, and the end-of-frame wait completes within
    // that same frame.
    EXPECT_THAT(journal, ElementsAre("begin@1", "next@2", "half@7", "real@17", "fixed@18", "end@18"));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealOnes) {
    runner->StartCoroutine(runner->GameWait(0.3f));
    runner->StartCoroutine(runner->RealWait(0.3f));
    world.SetTimeScale(0.f);
    world.Run(1.f, 0.1f);
    // Frames 2 to 11 have passed. The real wait needed three of them (0.3 / 0.1), while the game
    // wait has used up none of its 0.3 seconds, so it still takes frames 12, 13 and 14 once the
    // scale is back.
    EXPECT_THAT(journal, ElementsAre("real@4"));
    world.SetTimeScale(1.f);
    world.Run(0.3f, 0.1f);
    EXPECT_EQ(journal.back(), "game@14");
}

TEST_F(RoutineTest, StopByHandleAndAwaitAnother) {
    Coroutine forever = runner->StartCoroutine(runner->Forever());
    world.Step(0.1f);
    runner->StopCoroutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    world.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("tick@2"));
    journal.clear();
    runner->StartCoroutine(runner->Outer());
    world.Run(0.5f, 0.1f);
    // Outer starts on frame 3, Inner's 0.2 seconds end on frame 5, and the routine awaiting it
    // resumes one frame after that.
    EXPECT_THAT(journal, ElementsAre("inner done@5", "outer done@6"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesDisablingTheComponentDoesNot) {
    runner->StartCoroutine(runner->Forever());
    runner->SetEnabled(false);
    world.Step(0.1f);
    // This tick came on frame 2, while the component was already disabled.
    EXPECT_EQ(journal.size(), 1u);
    runner->gameObject().SetActive(false);
    // Reactivating must not revive the routine: the journal keeps its single entry over five more
    // frames.
    runner->gameObject().SetActive(true);
    world.Run(0.5f, 0.1f);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(world.engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    runner->gameObject().SetActive(false);
    Coroutine none = runner->StartCoroutine(runner->Forever());
    // A refused start gives a handle that tests false, and leaves a message in the log.
    EXPECT_FALSE(none);
    EXPECT_TRUE(world.Logged("not started"));
}

// Frames are given back to their pools when routines end (finished or stopped).
TEST_F(RoutineTest, SmallAndLargeFramesRunAndAreGivenBack) {
    // Adds up the live blocks of the shared pools, doubling the size from 16 up to kLargestShared.
    // Comparing two such sums shows a leaked frame without knowing which pool served it.
    auto framesHeld = [] {
        std::size_t held = 0;
        for (std::size_t size = 16; size <= ComponentPool::kLargestShared; size *= 2)
            held += ComponentPool::ForSize(size)->live();
        return held;
    };
    const std::size_t before = framesHeld();
    // A round lasts three frames: BigFrame ends on the first, Inner on the second, and Forever is
    // still running, so both finished and stopped routines give frames back.
    for (int round = 0; round < 3; ++round) {
        runner->StartCoroutine(runner->Inner());
        runner->StartCoroutine(runner->BigFrame());
        runner->StartCoroutine(runner->Forever());
        world.Run(0.3f, 0.1f);
        runner->StopAllCoroutines();
    }
    world.Step(0.1f);
    EXPECT_EQ(world.engine().routines().Count(), 0u);
    auto starts = [&](const std::string& prefix) {
        // A reverse search limited to position 0 can match only at the start, which makes it a
        // prefix test. The frame number after the @ differs from round to round and is left out.
        return std::count_if(journal.begin(), journal.end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starts("inner done@"), 3);
    EXPECT_EQ(starts("big x@"), 3);
    EXPECT_EQ(framesHeld(), before);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
    runner->StartCoroutine(runner->Forever());
    Destroy(&runner->gameObject());
    world.Run(0.3f, 0.1f);
    EXPECT_EQ(world.engine().routines().Count(), 0u);
}

// An object's routines are one list for all its components: stopping or ending
// one component's leaves its neighbours' running, waits in seconds included.
TEST_F(RoutineTest, OneComponentsRoutinesStopWithoutItsNeighboursOnTheObject) {
    Runner& second = runner->gameObject().AddComponent<Runner>();
    Runner& third = runner->gameObject().AddComponent<Runner>();
    std::vector<std::string> secondJournal, thirdJournal;
    second.journal = &secondJournal;
    third.journal = &thirdJournal;
    for (Runner* r : {runner, &second, &third}) {
        r->StartCoroutine(r->GameWait(0.25f));
        r->StartCoroutine(r->Forever());
    }
    EXPECT_EQ(world.engine().routines().Count(), 6u);
    second.StopAllCoroutines();  // its seconds wait leaves the timers at once
    Destroy(&third);
    world.Step(0.1f);
    EXPECT_EQ(world.engine().routines().Count(), 2u);
    // Runs frames 3 to 5. The 0.25 second wait is rounded up to whole steps: 0.2 on frame 3 is too
    // little, 0.3 on frame 4 is enough.
    world.Run(0.3f, 0.1f);
    // Resumed together, in start order: the seconds wait was started first.
    EXPECT_THAT(journal, ElementsAre("tick@2", "tick@3", "game@4", "tick@4", "tick@5"));
    // Stopped before their first resume, and neither routine writes before its first wait.
    EXPECT_TRUE(secondJournal.empty());
    EXPECT_THAT(thirdJournal, ElementsAre("tick@2"));  // it ends at the end of that frame
}

// A routine waiting for an async load: the progress moves over frames and the
// routine resumes once the new scene is in.
class Loader : public Behaviour {
public:
    std::vector<float>* seen = nullptr;
    bool* resumed = nullptr;
    Routine Load() {
        AsyncOperation op = SceneManager::LoadSceneAsync("Next");
        while (!op.isDone()) {
            // Recorded before the wait and only while loading goes on, so the list holds no entry
            // for the finished state.
            seen->push_back(op.progress());
            co_await NextFrame{};
        }
        *resumed = true;
    }
};

TEST(AsyncLoadTest, ProgressAdvancesOverFramesAndTheRoutineOfAPersistentObjectResumes) {
    std::vector<float> seen;
    bool resumed = false;
    TestWorld world;
    Loader* loader = nullptr;
    world.Load("First", [&] {
        auto& o = GameObject::Create("Loader");
        loader = &o.AddComponent<Loader>();
        loader->seen = &seen;
        loader->resumed = &resumed;
        // Lets the loader outlive the first scene; its routine would otherwise end with its owner
        // and never set resumed.
        DontDestroyOnLoad(&o);
    });
    bool built = false;
    world.Register("Next", [&] {
        built = true;
        GameObject::Create("Arrival");
    });
    world.Step();
    loader->StartCoroutine(loader->Load());
    // The routine has already asked for the load, since it ran to its first wait inside the call,
    // yet the scene's builder has not run.
    EXPECT_FALSE(built);
    world.RunUntil([&] { return resumed; }, 20);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    // An assertion that ends the test, because front and back of an empty vector are undefined.
    // Sorting accepts repeated values, so comparing the two ends is what proves that progress
    // moved.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), seen.back());
    EXPECT_NE(GameObject::Find("Arrival"), nullptr);
}

}  // namespace
}  // namespace rf::test
