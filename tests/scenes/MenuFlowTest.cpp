/*
 * Follows the player's routes between scenes: start-up to the menu, the menu to a level and back,
 * the task list and the shop. The tests put progress in the key-value store where they need it,
 * open a scene, press named buttons and wait for the next scene. What a step wrote is then checked
 * in the store and in the scene that reads it. Stored level numbers count from 0, while button
 * names and captions count from 1.
 */
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "menus/MainMenu.h"
#include "menus/StartNextScene.h"
#include "menus/TaskSelection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DailyRewardsCore.h"
#include "progress/SaveKeys.h"
#include "scenes/MenuReport.h"
#include "menus/MenuFixture.h"

#include <nlohmann/json.hpp>

namespace rf::test {
namespace {

// Adds nothing to MenuFixture; a type of its own gives these tests their own suite name in gtest.
class MenuFlowTest : public MenuFixture {};

TEST_F(MenuFlowTest, TheGameOpensAtIndexZeroAndReachesTheMenuThroughTheConsentScreen) {
    EXPECT_EQ(world.engine().FindScene(StartSceneName())->buildIndex, 0);
    store().SetInt(keys::kIsFirstTime, 1);
    Open(StartSceneName());
    // Still in the first scene after 5.9 s, and gone from it within the short wait below: the two
    // checks together bracket the hand-over, so both an early and a late one fail.
    world.Run(5.9f);
    EXPECT_EQ(SceneName(), "Startup");
    ASSERT_TRUE(ReachScene("Consent", 0.2f));
    ASSERT_TRUE(ReachScene("MainMenu", 0.1f));
}

TEST_F(MenuFlowTest, AHandOverWithItsDefaultsLoadsIndexZeroAfterSixSeconds) {
    // No field of the component is set, so the delay and the target scene checked below are its
    // defaults.
    world.Load("Holder", [] { GameObject::Create("Next").AddComponent<StartNextScene>(); }, 40);
    world.Step(kFrame);
    world.Run(5.9f);
    EXPECT_EQ(SceneName(), "Holder");
    ASSERT_TRUE(ReachScene("Startup", 0.2f));
}

// The road of one level and back: the store is the only thing that goes from scene to
// scene, and it holds what each step wrote.
TEST_F(MenuFlowTest, MenuModeLevelThreeThenTheLevelAndBackToTheMenu) {
    store().SetInt(keys::kUnlockedLevels, 3);
    // Seeded with something other than 0, so that the reset on opening the menu can be seen.
    store().SetInt(keys::kVehicleIndex, 2);
    Open("MainMenu");
    const Ref<DailyRewardsCore> rewards = DailyRewardsCore::_instance;
    EXPECT_EQ(Int(keys::kVehicleIndex), 0);  // a menu visit starts with robot 0
    // The stored counter is the highest open index, so 3 means four playable levels. That is why
    // button 5 is refused below and button 4 works at the end.
    EXPECT_EQ(MenuReport()["unlocked_levels"]["classic"], 4);

    ASSERT_TRUE(Press("PlayButton"));
    Menu().SelectMode_Hover(0);
    ASSERT_TRUE(Press("Selectbtn"));
    EXPECT_EQ(Int(keys::kMode), 0);
    EXPECT_FALSE(Press("LevelButton_5"));  // locked
    ASSERT_TRUE(Press("LevelButton_3"));
    // Button 3 stores index 2, which the level turns back into the caption "LEVEL: 3".
    EXPECT_EQ(Int(keys::kCurrentLevel), 2);
    ASSERT_TRUE(Press("PlayLevel"));
    ASSERT_TRUE(ReachScene("GamePlay"));
    world.Step(kFrame);
    EXPECT_EQ(GameManager::instance->levelnotext->text, "LEVEL: 3");
    EXPECT_EQ(GameManager::instance->robotselection, 0);
    EXPECT_TRUE(MenuReport().empty());
    // The daily reward lives on through the loads.
    EXPECT_EQ(DailyRewardsCore::_instance.Get(), rewards.Get());

    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press("PauseMenuButton"));
    EXPECT_TRUE(Shown("LoadingDialouge"));
    // Held before activation, the loading screen shows how far the menu has loaded.
    UIManager::instance->asyncOperation.SetAllowSceneActivation(false);
    // Time passes while activation is held off, so the loading can advance without the scene
    // changing under the checks.
    world.Run(0.1f);
    Image* bar = Named("LoadingBar", Named("LoadingDialouge"))->GetComponent<Image>();
    EXPECT_GT(bar->fillAmount(), 0.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), UIManager::instance->asyncOperation.progress());
    // The hold has to be released here, or the menu could not become the active scene.
    UIManager::instance->asyncOperation.SetAllowSceneActivation(true);
    ASSERT_TRUE(ReachScene("MainMenu"));
    world.Step(kFrame);
    EXPECT_TRUE(Shown("Mainmenu"));
    EXPECT_EQ(Int(keys::kCurrentLevel), 2);
    EXPECT_EQ(Int(keys::kMode), 0);
    int rewardObjects = 0;
    // The menu has now been loaded twice. Counting in both scenes finds a second rewards object
    // that comparing the instance pointer alone would miss.
    for (Scene* scene : {&world.engine().activeScene(), &world.engine().persistentScene()})
        for (GameObject* object : scene->Objects()) rewardObjects += object->GetComponent<DailyRewardsCore>() != nullptr;
    EXPECT_EQ(rewardObjects, 1);
    EXPECT_EQ(DailyRewardsCore::_instance.Get(), rewards.Get());

    // And the level buttons lead in again with the chosen level's caption.
    Menu().Mode_Selection();
    Menu().SelectMode();
    ASSERT_TRUE(Press("LevelButton_4"));
    ASSERT_TRUE(Press("PlayLevel"));
    ASSERT_TRUE(ReachScene("GamePlay"));
    world.Step(kFrame);
    EXPECT_EQ(GameManager::instance->levelnotext->text, "LEVEL: 4");
}

TEST_F(MenuFlowTest, TheLevelListsBackButtonReloadsTheMenuAfterTwoSecondsWithoutItsDialog) {
    Open("MainMenu");
    Menu().Mode_Selection();
    Menu().SelectMode();
    ASSERT_TRUE(Press("MenuButton", Named("levelSelection")));
    EXPECT_FALSE(Shown("LoadingDailog"));
    // The menu reloads into a scene of the same name, so the name cannot show the change; a
    // different LevelSelection instance does.
    const auto* before = LevelSelection::instance.Get();
    world.Run(1.9f);
    EXPECT_EQ(LevelSelection::instance.Get(), before);
    // The instance may be null between the two menus, so the wait asks for one that exists and
    // differs from the old.
    ASSERT_TRUE(world.RunUntil([&] { return LevelSelection::instance && LevelSelection::instance.Get() != before; }, 20));
}

TEST_F(MenuFlowTest, TasksOpenUpToTheUnlockedCounterAndLeadIntoTheLevelOrBack) {
    store().SetInt(keys::kUnlockedLevels, 2);
    Open("MainMenu");
    ASSERT_TRUE(Press("TasksButton"));
    EXPECT_TRUE(Shown("MenuLoadingDialog"));
    ASSERT_TRUE(ReachScene("LevelSelection"));
    world.Step(kFrame);
    // A stored counter of 2 opens indices 0 to 2, which are buttons 1 to 3; the other sixteen must
    // be disabled.
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(Named("TaskButton_" + std::to_string(i))->GetComponent<Button>()->interactable, i <= 3) << i;
    ASSERT_TRUE(Press("TaskButton_3"));
    EXPECT_EQ(Int(keys::kSelectedLevel), 2);
    EXPECT_TRUE(Shown("LoadingDialog"));
    ASSERT_TRUE(ReachScene("GamePlay"));

    Open("CarShop");
    ASSERT_TRUE(Press("BackButton"));
    EXPECT_TRUE(Shown("LoadingDialog"));
    ASSERT_TRUE(ReachScene("MainMenu"));
    ASSERT_TRUE(Press("ShopButton"));
    ASSERT_TRUE(ReachScene("CarShop"));
}

TEST_F(MenuFlowTest, TheShopAsksBeforeLeavingTheGameAndLeadsToTheTasks) {
    Open("CarShop");
    // Taken after the scene has opened, so that only sounds from the two presses below are
    // counted.
    const size_t plays = world.plays().size();
    ASSERT_TRUE(Press("ExitButton"));
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_FALSE(Shown("AllButtons"));
    // Searched under the dialog, so that a button of the same name elsewhere is not pressed
    // instead.
    ASSERT_TRUE(Press("NoButton", Named("ExitDialog")));
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_TRUE(Shown("AllButtons"));
    EXPECT_EQ(world.plays().size(), plays + 2);
    EXPECT_FALSE(world.engine().quitRequested());
    ASSERT_TRUE(Press("TasksButton"));
    EXPECT_TRUE(Shown("ShopLoadingDialog"));
    ASSERT_TRUE(ReachScene("LevelSelection"));
}

TEST_F(MenuFlowTest, TheMenuReportsCoinsAndEachModesPlayableLevels) {
    store().SetInt(keys::kTotalGolds, 1234);
    store().SetInt(keys::kUnlockedLevelsTankMode, 5);
    store().SetInt(keys::kUnlockedLevelsAdvanced, 18);
    Open("MainMenu");
    const nlohmann::json report = SceneReport();
    EXPECT_EQ(report["coins"], 1234);
    // Each figure is the stored counter plus one: 5 gives 6 and 18 gives 19, and the two modes
    // with nothing stored have their first level open.
    EXPECT_EQ(report["unlocked_levels"],
              nlohmann::json({{"classic", 1}, {"tank", 6}, {"air", 1}, {"advanced", 19}}));
    EXPECT_FALSE(report.contains("outcome"));
}

}  // namespace
}  // namespace rf::test
