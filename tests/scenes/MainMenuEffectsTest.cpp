/*
 * Loads the menu scene into a test world and checks what moves or changes in it over time: the
 * sliding mode chooser, running tweens and the music volume around the reward panel. Each test
 * starts one frame into the scene, presses buttons by object name and advances time itself, so
 * positions and volumes can be compared with worked-out figures.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/tween/Tween.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/Screen.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The shipped menu scene with its motion placed.
class MainMenuEffectsTest : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override {
        // The slide test depends on this width: the chooser is expected to start 1280 units to the
        // right.
        Screen::SetSize(1280, 720);
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
        world.Step(kFrame);
    }
    static GameObject* Named(std::string_view name) {
        // Objects kept across loads sit in the persistent scene, so both are searched; the active
        // scene comes first and wins when a name occurs in both.
        for (Scene* scene : {&SceneManager::GetActiveScene(), &Engine::Current().persistentScene()})
            for (GameObject* object : scene->Objects())
                if (object->name == name) return object;
        return nullptr;
    }
    static bool Shown(std::string_view name) {
        GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    static bool Press(std::string_view name) {
        GameObject* object = Named(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        return button && button->Click();
    }
};

TEST_F(MainMenuEffectsTest, TheModeChooserSlidesInFromTheRightWhenItOpens) {
    ASSERT_TRUE(Press("PlayButton"));
    auto* rect = Named("ModeSelection")->GetComponent<RectTransform>();
    ASSERT_TRUE(Shown("ModeSelection"));
    // No frame has run since the press, so the panel is still a full screen width away.
    EXPECT_EQ(rect->anchoredPosition.x, 1280.f);
    world.Run(0.6f, kFrame);
    EXPECT_NEAR(rect->anchoredPosition.x, 0.f, 5.f);
}

TEST_F(MainMenuEffectsTest, ThePlayButtonRocksAndTheGearSpins) {
    world.Run(1.f, kFrame);
    auto* runner = Named("PlayButton")->GetComponent<TweenRunner>();
    ASSERT_NE(runner, nullptr);
    EXPECT_NE(runner->Running(TweenKind::Rotate), nullptr);
    ASSERT_NE(Named("RobotsButton")->GetComponent<TweenRunner>(), nullptr);
    // At 81 degrees a second, the set-up frame and the second run here give 81 * (1 + 1/60) =
    // 82.35 degrees. The tolerance of 1 is smaller than one frame's turn of 1.35.
    EXPECT_NEAR(Named("TitleGear")->transform().localEulerAngles().z, 81.f * (1.f + kFrame), 1.f);
}

TEST_F(MainMenuEffectsTest, ThePrizePanelDimsTheMusicAndLeavesItAtFourTenths) {
    // A first start has its first reward due: the window opens a moment after the menu.
    ASSERT_TRUE(world.RunUntil([] { return Shown("DailyRewardCanvas"); }, 600, kFrame));
    auto* music = Named("MenuMusic")->GetComponent<AudioSource>();
    ASSERT_TRUE(Press("ClaimButton"));
    ASSERT_TRUE(Shown("RewardMessage"));
    EXPECT_FLOAT_EQ(music->volume, 0.15f);
    EXPECT_FALSE(Shown("Mainmenu"));
    ASSERT_TRUE(Press("CloseRewardButton"));
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    // This asks for the object's own flag, while Shown also needs its parents to be active.
    EXPECT_TRUE(Named("Mainmenu")->activeSelf());
}

TEST_F(MainMenuEffectsTest, BackInTheMenuTheKeptPrizePanelDimsThisMenusMusic) {
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    world.Step(kFrame);
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("MainMenu")));
    world.Step(kFrame);
    ASSERT_TRUE(world.RunUntil([] { return Shown("DailyRewardCanvas"); }, 600, kFrame));
    world.ClearLogs();
    // Looked up only after the second load, so the pointer belongs to the menu now on screen and
    // not to the one unloaded before it.
    auto* music = Named("MenuMusic")->GetComponent<AudioSource>();
    ASSERT_TRUE(Press("ClaimButton"));
    EXPECT_FLOAT_EQ(music->volume, 0.15f);
    EXPECT_FALSE(Shown("Mainmenu"));
    ASSERT_TRUE(Press("CloseRewardButton"));
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    EXPECT_FALSE(world.Logged("RewardClaimCanvas"));
}

}  // namespace
}  // namespace rf::test
