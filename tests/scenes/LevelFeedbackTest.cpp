#include "ads/AdRequests.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rf::test {
namespace {

// What the player sees of what happens in the shipped level: the tint of a hit, and
// no full-screen advertisement over play.
class LevelFeedbackTest : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override {
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(0.02f);
        world.Run(0.5f);
    }
    static GameManager& Manager() { return *GameManager::instance; }
};

// The tint is brief however long the level keeps it up, flashes again on the next
// hit, and lies under the HUD (the first thing on the level's canvas).
TEST_F(LevelFeedbackTest, TheDamageTintFlashesBrieflyUnderTheHud) {
    Image* tint = Manager().warning.Get();
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->transform().parent()->GetChild(0), &tint->transform()) << "drawn first, under the HUD";
    Manager().ReducePlayerHealth(5.f);
    world.Step(0.02f);
    EXPECT_GT(tint->color.w, 0.2f);
    world.Run(0.5f);
    EXPECT_TRUE(tint->gameObject().activeInHierarchy());
    EXPECT_EQ(tint->color.w, 0.f) << "faded while still up";
    Manager().ReducePlayerHealth(5.f);
    world.Step(0.02f);
    EXPECT_GT(tint->color.w, 0.2f) << "the next hit flashes again";
}

TEST_F(LevelFeedbackTest, NoInterstitialOpensOverARunningLevelOrATransformation) {
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_TRUE(world.Logged("interstitial held back: the level is running"));
    Manager().Transformation(0);
    world.Run(1.f);
    world.ClearLogs();
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_TRUE(world.Logged("interstitial held back: the robot is changing form"));
    world.Run(2.5f);
    UIManager::instance->Pause();
    EXPECT_FALSE(world.Logged("held back: the level is running")) << "the pause dialog may show one";
    world.ClearLogs();
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_FALSE(world.Logged("held back"));
}

// Powers 2 to 4 move the robot model's parts while they play, and let go after.
TEST_F(LevelFeedbackTest, ThePowersMoveTheRobotModel) {
    const struct {
        const char* button;
        const char* part;
        float at;  // seconds into the power
    } cases[] = {{"Power2", "Model", 1.2f}, {"Power3", "RightArm", 0.5f}, {"Power4", "LeftArm", 0.5f}};
    GameObject* robot = Manager().RobotPlayer.Get();
    auto part = [&](const char* name) -> Transform* {
        std::function<Transform*(Transform&)> find = [&](Transform& t) -> Transform* {
            for (Transform* c : t.children()) {
                if (c->gameObject().name == name) return c;
                if (Transform* d = find(*c)) return d;
            }
            return nullptr;
        };
        return find(robot->transform());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Transform* moved = part(c.part);
        ASSERT_NE(moved, nullptr);
        const glm::quat rest = moved->localRotation();
        Button* button = nullptr;
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (o->name == c.button) button = o->GetComponent<Button>();
        ASSERT_TRUE(world.RunUntil([&] { return button->IsClickable(); }, 500));
        ASSERT_TRUE(button->Click());
        world.Run(c.at);
        EXPECT_LT(std::abs(glm::dot(moved->localRotation(), rest)), 0.99f) << "posed";
        world.Run(4.5f);
        EXPECT_GT(std::abs(glm::dot(moved->localRotation(), rest)), 0.999f) << "back at rest";
    }
}

}  // namespace
}  // namespace rf::test
