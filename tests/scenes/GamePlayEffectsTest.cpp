/*
 * Loads the GamePlay scene into a test world and checks what surrounds the fighting: the win
 * dialog, the level-complete barrier, map markers, music, water, sky and the overlays of the
 * powers. LoadLevel writes the saved values first, builds the scene from them and steps one frame;
 * after that the tests look objects up by name, press buttons or call the game's components
 * directly, and advance time with Run or Step. GameManager::instance and UIManager::instance are
 * used after the load, since the scene brings them. Objects belong to the scene, so the pointers
 * held here are borrowed.
 */
#include "effects/WaterMover.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "forms/TreeDamage.h"
#include "level/EnteringDanceArea.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// Seconds in one simulated frame, 50 frames to the second: Run(2.5f, kFrame) covers about 125 of
// them.
constexpr float kFrame = 0.02f;

// The shipped level scene with its effects placed.
class GamePlayEffectsTest : public ::testing::Test {
protected:
    TestWorld world;

    // Both keys are written before the scene is built, so that it starts from them. levelIndex
    // counts from 0 (index 3 is the level displayed as 4), and a nonzero rateus marks the game as
    // already rated. The closing frame lets the new objects start before a test looks at them.
    void LoadLevel(int levelIndex = 0, int rateus = 0) {
        world.store().SetInt("CurrentLevel", levelIndex);
        world.store().SetInt("rateus", rateus);
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(kFrame);
    }
    // Takes the first object of that name in the active scene, hidden ones included, or null if
    // there is none. Names that repeat, such as each pond's Water, are better reached through
    // their parent.
    static GameObject* Named(std::string_view name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name) return object;
        return nullptr;
    }
    // False for a missing object as well as for a hidden one; a test that must tell the two apart
    // asks Named, as the wreck check does.
    static bool Shown(std::string_view name) {
        GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    // Clicks the close button just where it can be clicked, then waits 2.5 s, which leaves half a
    // second beyond the 2 s the first enemies take to come.
    void CloseObjectiveAndWaitForEnemies() {
        if (Button* close = Named("InfoPanelClose")->GetComponent<Button>(); close->IsClickable())
            close->Click();
        world.Run(2.5f, kFrame);
    }
    // Being active in the scene is the whole test here, so inactive enemy objects are left out
    // while the dead flag is not looked at.
    static std::vector<EnemyFireGroundedRobot*> LiveEnemies() {
        std::vector<EnemyFireGroundedRobot*> out;
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (auto* enemy = object->GetComponent<EnemyFireGroundedRobot>(); enemy && object->activeInHierarchy())
                out.push_back(enemy);
        return out;
    }
};

// The first two fields are what is saved before the load; the flags are what the win dialog must
// then show.
struct CompleteCase {
    int levelIndex;
    int rateus;
    bool nativeAd, rateOffer, bonus;
};

class LevelCompleteScreenTest : public GamePlayEffectsTest,
                                public ::testing::WithParamInterface<CompleteCase> {};

// The panels are read right after GameOverUI with no frame stepped, so the call itself has to
// settle them. The bonus and the next button exclude each other: NextButton is expected exactly
// where the bonus is not.
TEST_P(LevelCompleteScreenTest, TheWinDialogOffersWhatTheLevelAndTheRatingCallFor) {
    const CompleteCase& c = GetParam();
    LoadLevel(c.levelIndex, c.rateus);
    UIManager::instance->GameOverUI(true);
    EXPECT_EQ(Shown("NativeAdSlot"), c.nativeAd);
    EXPECT_EQ(Shown("RateUsPanel"), c.rateOffer);
    EXPECT_EQ(Shown("FirstLevelBonus"), c.bonus);
    EXPECT_EQ(Shown("NextButton"), !c.bonus);
}

// Index 5 unrated gets the rating offer, and once rated gets the ad instead. Index 3 gets neither.
// Index 0 shows the bonus either way, with the ad beside it once rated.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteScreenTest,
                         ::testing::Values(CompleteCase{5, 0, false, true, false},
                                           CompleteCase{5, 1, true, false, false},
                                           CompleteCase{3, 0, false, false, false},
                                           CompleteCase{0, 0, false, false, true},
                                           CompleteCase{0, 1, true, false, true}),
                         [](const ::testing::TestParamInfo<CompleteCase>& info) {
                             return CaseName("LevelIndex", info.param.levelIndex, "rateus",
                                             info.param.rateus);
                         });

TEST_F(GamePlayEffectsTest, TheNativeAdSlotAsksForAnAdWhenItShowsAndShowsOneThatCame) {
    LoadLevel(5, 1);
    EXPECT_FALSE(Shown("NativeAdContent"));
    UIManager::instance->GameOverUI(true);
    ASSERT_TRUE(Shown("NativeAdSlot"));
    // The ad arrives some frames after the slot opens, so the content is polled for, with a limit
    // of 500 that turns an ad that does not come into a failure instead of an endless wait.
    EXPECT_TRUE(world.RunUntil([&] { return Shown("NativeAdContent"); }, 500));
    EXPECT_FALSE(Named("AdHeadline")->GetComponent<Text>()->text.empty());
}

TEST_F(GamePlayEffectsTest, FiveStarsOnTheRatingPromptRememberTheRatingAndOpenTheStorePage) {
    LoadLevel(5, 0);
    UIManager::instance->GameOverUI(true);
    ASSERT_TRUE(Shown("RateUsPanel"));
    // One click has three effects, checked without stepping a frame: the prompt closes, rateus
    // becomes 1, which later win dialogs read, and one address is opened.
    ASSERT_TRUE(Named("Star5")->GetComponent<Button>()->Click());
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_EQ(world.store().GetInt("rateus"), 1);
    EXPECT_EQ(world.openedAddresses().size(), 1u);
}

TEST_F(GamePlayEffectsTest, TheWinDialogCountsTheLevelNumberUpToTheNextLevel) {
    LoadLevel(3);
    UIManager::instance->GameOverUI(true);
    // Measured from the win, the number still reads 4 at 1.0 s, the badge is up by 2.1 s and the
    // number reads 5 by 2.7 s. Index 3 is level 4, hence the count from 4 to 5.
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
    std::vector<EnemyFireGroundedRobot*> enemies = LiveEnemies();
    ASSERT_GE(enemies.size(), 2u);
    GameObject& walker = enemies[0]->gameObject();
    // A short run below the target comes first, to show that the enemy stays active until the
    // barrier goes up.
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(Shown("LevelCompleteEnemyHide"));
    EXPECT_TRUE(walker.activeSelf());

    const int coins = world.store().GetInt("totalGolds");
    UIManager::instance->AddToReward(1000);  // the target: the barrier goes up
    // Read after the reward has been paid, so a later change of the total could come from the
    // hidden enemies alone.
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
    std::vector<EnemyFireGroundedRobot*> enemies = LiveEnemies();
    ASSERT_FALSE(enemies.empty());
    for (EnemyFireGroundedRobot* enemy : enemies) {
        // The marker is a component of the enemy's own object and so shares its transform.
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
    // The trigger methods are called directly, without moving anything through the physics. They
    // need a Collider that belongs to the player, so one is added to the robot.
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
    // The listener's volume is 0 for the whole scene, yet the pause music keeps an effective
    // volume above 0: it has to be exempt from the listener, while the gameplay music is not.
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_GT(Named("PauseMusic")->GetComponent<AudioSource>()->effectiveVolume(), 0.f);
    EXPECT_EQ(Named("GameplayMusic")->GetComponent<AudioSource>()->effectiveVolume(), 0.f);
}

TEST_F(GamePlayEffectsTest, WaterScrollsTheSkyTurnsAndWrecksAreClearedInTime) {
    LoadLevel();
    world.Run(10.f, kFrame);
    // Level 1's first pond.
    GameObject* water = &Named("Pond_1")->transform().Find("Water")->gameObject();
    const glm::vec2 offset = water->GetComponent<MeshRenderer>()->material().textureOffset;
    EXPECT_NEAR(offset.x, 0.75f, 0.01f);
    EXPECT_NEAR(offset.y, 0.5f, 0.01f);
    EXPECT_GT(RenderSettings::skybox().GetFloat("_Rotation"), 10.f);
    EXPECT_TRUE(Shown("Fire"));
    world.Run(12.f, kFrame);
    EXPECT_FALSE(Shown("Fire"));
    EXPECT_NE(Named("Wreck_1"), nullptr);
    // Steps of 0.1 s cover these 100 s in about 1000 frames instead of 5000. By now some 122 s
    // have passed since the load; the fire was gone by 22 s, when the wreck still stood.
    world.Run(100.f, 0.1f);
    EXPECT_EQ(Named("Wreck_1"), nullptr);
}

class PowerCooldownTest : public GamePlayEffectsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PowerCooldownTest, EveryPowerButtonsOverlayDrainsWhileTheButtonsAreLocked) {
    LoadLevel();
    const std::string power = "Power" + std::to_string(GetParam());
    ASSERT_TRUE(Named(power)->GetComponent<Button>()->Click());
    std::vector<Image*> overlays;
    // Whichever power was clicked, all four overlays must be full at once, before a frame has
    // passed.
    for (int i = 1; i <= 4; ++i) {
        Transform* overlay = Named("Power" + std::to_string(i))->transform().Find("Cooldown");
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->gameObject().activeInHierarchy());
        EXPECT_EQ(overlay->GetComponent<Image>()->fillAmount(), 1.f);
        overlays.push_back(overlay->GetComponent<Image>());
    }
    Button* button = Named(power)->GetComponent<Button>();
    int frames = 0;
    // The limit of 1000 frames, 20 s of game time, ends the loop if the buttons stay locked; the
    // assertion after it then reports that.
    while (!button->interactable && frames < 1000) {
        world.Step(kFrame);
        ++frames;
        // Shown for as long as the buttons are locked.
        EXPECT_TRUE(overlays[0]->gameObject().activeSelf() || button->interactable) << frames;
    }
    ASSERT_TRUE(button->interactable);
    // The overlay empties within a frame of the buttons coming back.
    world.Step(kFrame);
    for (Image* overlay : overlays) EXPECT_FALSE(overlay->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Powers, PowerCooldownTest, ::testing::Values(1, 2, 3, 4));

TEST_F(GamePlayEffectsTest, TheLeafPowerBarDrainsOverThePowersTime) {
    LoadLevel();
    GameManager& manager = *GameManager::instance;
    manager.Transformation(4);
    // The form change is over within 3.1 s; until then activePlayer is not yet the tree that
    // carries TreeDamage.
    world.Run(3.1f, kFrame);
    auto* power = manager.activePlayer->GetComponent<TreeDamage>();
    ASSERT_NE(power, nullptr);
    power->EffectEnabled();
    Image* bar = power->powerfiller->GetComponent<Image>();
    ASSERT_TRUE(power->powerfiller->activeInHierarchy());
    EXPECT_EQ(bar->fillAmount(), 1.f);
    // Half the bar is left after 5 s, so it drains in 10 s; the further 5.2 s pass that end by 0.2
    // s, and the bar is hidden.
    world.Run(5.f, kFrame);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    world.Run(5.2f, kFrame);
    EXPECT_FALSE(power->powerfiller->activeSelf());
}

TEST_F(GamePlayEffectsTest, LeafPickupsShowOnTheMapUntilTaken) {
    LoadLevel();
    GameObject* pickup = Named("TreePickup_1");
    ASSERT_NE(pickup, nullptr);
    auto* marker = pickup->GetComponent<MiniMapMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsShown());
    // No frame is stepped between switching the object and asking its marker, so the marker has to
    // follow the active state at once.
    pickup->SetActive(false);  // as a pickup taken
    EXPECT_FALSE(marker->IsShown());
    pickup->SetActive(true);
    EXPECT_TRUE(marker->IsShown());
}

}  // namespace
}  // namespace rf::test
