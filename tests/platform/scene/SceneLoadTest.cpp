#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace rf::test {
namespace {

// Waits for one load and records what it saw when it went on.
class Waiter : public Behaviour {
public:
    bool resumed = false;
    bool failed = false;
    int frame = -1;
    Routine Await(AsyncOperation op) {
        co_await op;
        resumed = true;
        failed = op.failed();
        frame = Time::frameCount();
    }
};

struct FailedLoad {
    const char* name;
    std::function<AsyncOperation()> request;
    const char* sceneAfter;  // the scene playing afterwards
};

void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.name; }

class FailedLoadTest : public ::testing::TestWithParam<FailedLoad> {};

// A load that cannot complete is done at once as failed, so nothing waits for ever,
// and the scene that was there plays on.
TEST_P(FailedLoadTest, CompletesAtOnceAsFailedAndTheSceneStays) {
    TestWorld world;
    Waiter* waiter = nullptr;
    world.Load("Hall", [&] { waiter = &GameObject::Create("Waiter").AddComponent<Waiter>(); });
    world.Register("Yard", [] { GameObject::Create("Gate"); }, 1);
    world.Step();
    AsyncOperation op = GetParam().request();
    waiter->StartCoroutine(waiter->Await(op));
    if (!op.isDone()) world.Step();  // a replaced load: its waiter resumes in the next pass
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(op.progress(), 0.f);
    EXPECT_TRUE(waiter->resumed);
    EXPECT_TRUE(waiter->failed);
    EXPECT_LE(waiter->frame, 2);
    world.Run(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), GetParam().sceneAfter);
    EXPECT_EQ(world.engine().routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FailedLoadTest,
    ::testing::Values(
        FailedLoad{"unknownName", [] { return SceneManager::LoadSceneAsync("Nowhere"); }, "Hall"},
        FailedLoad{"unknownIndex", [] { return SceneManager::LoadSceneAsync(7); }, "Hall"},
        FailedLoad{"replacedByALaterRequest",
                   [] {
                       AsyncOperation first = SceneManager::LoadSceneAsync("Hall");
                       SceneManager::LoadSceneAsync("Yard");
                       return first;
                   },
                   "Yard"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailedLoadLogTest, NamesTheSceneOnce) {
    TestWorld world;
    world.Load("Hall", [] { GameObject::Create("Lamp"); });
    SceneManager::LoadSceneAsync("MainMenu");
    world.Step();
    int lines = 0;
    for (const auto& line : world.logs()) lines += line.text.find("\"MainMenu\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rf::test
