#include "effects/WaterMover.h"
#include "level/EnteringDanceArea.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/MiniMap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/StandInEnemy.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

constexpr float kFrame = 0.02f;

// The shipped level scene with its effects placed.
class GamePlayEffectsTest : public ::testing::Test {
protected:
    TestWorld world;

    void LoadLevel(int levelIndex = 0, int rateus = 0) {
        world.store().SetInt("CurrentLevel", levelIndex);
        world.store().SetInt("rateus", rateus);
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(kFrame);
    }
    static GameObject* Named(std::string_view name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name) return object;
        return nullptr;
    }
    static bool Shown(std::string_view name) {
        GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    void CloseObjectiveAndWaitForEnemies() {
        if (Button* close = Named("InfoPanelClose")->GetComponent<Button>(); close->IsClickable())
            close->Click();
        world.Run(2.5f, kFrame);
    }
    static std::vector<StandInEnemy*> LiveEnemies() {
        std::vector<StandInEnemy*> out;
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (auto* enemy = object->GetComponent<StandInEnemy>(); enemy && object->activeInHierarchy())
                out.push_back(enemy);
        return out;
    }
};

struct CompleteCase {
    int levelIndex;
    int rateus;
    bool nativeAd, rateOffer, bonus;
};

class LevelCompleteScreenTest : public GamePlayEffectsTest,
                                public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(LevelCompleteScreenTest, TheWinDialogOffersWhatTheLevelAndTheRatingCallFor) {
    const CompleteCase& c = GetParam();
    LoadLevel(c.levelIndex, c.rateus);
    UIManager::instance->GameOverUI(true);
    EXPECT_EQ(Shown("NativeAdSlot"), c.nativeAd);
    EXPECT_EQ(Shown("RateUsPanel"), c.rateOffer);
    EXPECT_EQ(Shown("FirstLevelBonus"), c.bonus);
    EXPECT_EQ(Shown("NextButton"), !c.bonus);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteScreenTest,
                         ::testing::Values(CompleteCase{5, 0, false, true, false},
                                           CompleteCase{5, 1, true, false, false},
                                           CompleteCase{3, 0, false, false, false},
                                           CompleteCase{0, 0, false, false, true},
                                           CompleteCase{0, 1, true, false, true}));

TEST_F(GamePlayEffectsTest, TheNativeAdSlotAsksForAnAdWhenItShowsAndShowsOneThatCame) {
    LoadLevel(5, 1);
    EXPECT_FALSE(Shown("NativeAdContent"));
    UIManager::instance->GameOverUI(true);
    ASSERT_TRUE(Shown("NativeAdSlot"));
    EXPECT_TRUE(world.RunUntil([&] { return Shown("NativeAdContent"); }, 500));
    EXPECT_FALSE(Named("AdHeadline")->GetComponent<Text>()->text.empty());
}

TEST_F(GamePlayEffectsTest, FiveStarsOnTheRatingPromptRememberTheRatingAndOpenTheStorePage) {
    LoadLevel(5, 0);
    UIManager::instance->GameOverUI(true);
    ASSERT_TRUE(Shown("RateUsPanel"));
    ASSERT_TRUE(Named("Star5")->GetComponent<Button>()->Click());
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_EQ(world.store().GetInt("rateus"), 1);
    EXPECT_EQ(world.openedAddresses().size(), 1u);
}

TEST_F(GamePlayEffectsTest, TheWinDialogCountsTheLevelNumberUpToTheNextLevel) {
    LoadLevel(3);
    UIManager::instance->GameOverUI(true);
    world.Run(1.f, kFrame);
    EXPECT_EQ(Named("LevelUpNumber")->GetComponent<Text>()->text, "4");
    EXPECT_FALSE(Shown("LevelUpBadge"));
    world.Run(1.1f, kFrame);
    EXPECT_TRUE(Shown("LevelUpBadge"));
    world.Run(0.6f, kFrame);
    EXPECT_EQ(Named("LevelUpNumber")->GetComponent<Text>()->text, "5");
}

TEST_F(GamePlayEffectsTest, TheBarrierHidesEnemiesUnpaidOnceTheTargetIsReached) {
    LoadLevel();
    CloseObjectiveAndWaitForEnemies();
    std::vector<StandInEnemy*> enemies = LiveEnemies();
    ASSERT_GE(enemies.size(), 2u);
    // Give one a body, as the real enemies have, so the volume can see it.
    GameObject& walker = enemies[0]->gameObject();
    walker.AddComponent<BoxCollider>();
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(Shown("LevelCompleteEnemyHide"));
    EXPECT_TRUE(walker.activeSelf());

    const int coins = world.store().GetInt("totalGolds");
    UIManager::instance->AddToReward(1000);  // the target: the barrier goes up
    const int paid = world.store().GetInt("totalGolds");
    EXPECT_EQ(paid, coins + 1000);
    EXPECT_TRUE(Shown("LevelCompleteEnemyHide"));
    world.Run(0.2f, kFrame);
    Ref<GameObject> hidden = &walker;
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(world.store().GetInt("totalGolds"), paid);
    EXPECT_EQ(UIManager::instance->currentPoints, 1000);
}

TEST_F(GamePlayEffectsTest, EnemiesCarryMarkersThatFollowThem) {
    LoadLevel();
    CloseObjectiveAndWaitForEnemies();
    std::vector<StandInEnemy*> enemies = LiveEnemies();
    ASSERT_FALSE(enemies.empty());
    for (StandInEnemy* enemy : enemies) {
        auto* marker = enemy->gameObject().GetComponent<MiniMapMarker>();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->IsShown());
    }
}

TEST_F(GamePlayEffectsTest, TheDanceAreaTakesOverTheMusicWhileThePlayerIsIn) {
    LoadLevel();
    auto* area = Named("DanceArea")->GetComponent<EnteringDanceArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->gameplaysound->isPlaying());
    EXPECT_FALSE(area->dancesound->isPlaying());
    Collider& player = GameManager::instance->RobotPlayer->AddComponent<BoxCollider>();
    area->OnTriggerEnter(player);
    EXPECT_TRUE(area->dancesound->isPlaying());
    EXPECT_FALSE(area->gameplaysound->isPlaying());
    area->OnTriggerExit(player);
    EXPECT_TRUE(area->gameplaysound->isPlaying());
}

TEST_F(GamePlayEffectsTest, ThePauseMusicIsTheOneSoundLeftWhenPaused) {
    LoadLevel();
    ASSERT_TRUE(Named("PauseButton")->GetComponent<Button>()->Click());
    world.Step(kFrame);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_GT(Named("PauseMusic")->GetComponent<AudioSource>()->effectiveVolume(), 0.f);
    EXPECT_EQ(Named("GameplayMusic")->GetComponent<AudioSource>()->effectiveVolume(), 0.f);
}

TEST_F(GamePlayEffectsTest, WaterScrollsTheSkyTurnsAndWrecksAreClearedInTime) {
    LoadLevel();
    world.Run(10.f, kFrame);
    const glm::vec2 offset = Named("Pond")->GetComponent<MeshRenderer>()->material.textureOffset;
    EXPECT_NEAR(offset.x, 0.75f, 0.01f);
    EXPECT_NEAR(offset.y, 0.5f, 0.01f);
    EXPECT_GT(RenderSettings::skybox().GetFloat("_Rotation"), 10.f);
    EXPECT_TRUE(Shown("Fire"));
    world.Run(12.f, kFrame);
    EXPECT_FALSE(Shown("Fire"));
    EXPECT_NE(Named("Wreck_1"), nullptr);
    world.Run(100.f, 0.1f);
    EXPECT_EQ(Named("Wreck_1"), nullptr);
}

}  // namespace
}  // namespace rf::test
