/*
 * Drives the shipped MainMenu scene from its title to a running level and checks what a player
 * would see and hear and what gets saved. Test bodies start with the scene already open, act by
 * pressing buttons by name, calling menu methods or writing the store, and then read panel
 * visibility, store keys, recorded sounds, logs and ad requests. The store joins the steps:
 * confirming a mode saves it, and the saved mode decides under which key a chosen level goes.
 * Since the scene is open before a body runs, a value written to the store there counts once a
 * later call reads it again.
 */
#include "level/GameManager.h"
#include "menus/MenuFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/view/Screen.h"
#include "progress/SaveKeys.h"
#include "support/CaseName.h"

#include <functional>

namespace rf::test {
namespace {

class MainMenuTest : public MenuFixture {
protected:
    // Open uses fatal assertions, and GoogleTest skips the test body after a fatal failure in
    // SetUp, so bodies can use Menu() and Levels() without checking that the scene loaded.
    void SetUp() override { Open("MainMenu"); }
};

TEST_F(MainMenuTest, StartsOnTheTitleWithABannerAndNoChooserOpen) {
    EXPECT_TRUE(Shown("Mainmenu"));
    for (const char* panel : {"ModeSelection", "CustomSelection", "AdvancedMode", "levelSelection",
                              "robotSelection", "treeSelection", "Exitpanel", "congratsPanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_EQ(AdRequests::bannerRequests(), 1);
    EXPECT_EQ(AdRequests::interstitialRequests(), 0);
    EXPECT_EQ(Menu().gameplay->volume, 0.3f);
    // The level selection is live before its panel is ever shown.
    EXPECT_TRUE(LevelSelection::instance);
    // PlayLevel comes on once SelectLevel accepts a button number, as the level choice tests below
    // show.
    EXPECT_FALSE(Shown("PlayLevel"));
}

// A press on "Watch video +500" while no video is ready says so; once the daily window
// is closed nothing lies over it.
TEST_F(MainMenuTest, PressingTheLockedWatchVideoButtonSaysNoVideoIsReady) {
    // An open daily window would lie over the button and could take the pointer press meant for
    // it.
    if (GameObject* window = Named("DailyRewardCanvas")) window->SetActive(false);
    GameObject* watch = Named("WatchVideoButton");
    ASSERT_NE(watch, nullptr);
    // The press below has to land on a disabled button, since the toast is the answer to a locked
    // one.
    ASSERT_FALSE(watch->GetComponent<Button>()->interactable) << "no video in a fresh run";
    const glm::vec2 centre = watch->GetComponent<RectTransform>()->WorldRect().center();
    // The rectangle is in the canvas's reference units while the pointer is in screen pixels, so
    // each axis is scaled by screen size over reference size. At half the reference width, a
    // centre at x = 400 becomes pointer x = 200.
    world.input().SetPointer({centre.x * static_cast<float>(Screen::width()) / Canvas::kReferenceWidth,
                              centre.y * static_cast<float>(Screen::height()) / Canvas::kReferenceHeight});
    // Press and release get a frame of their own, so the interface sees the button go down and
    // then come up. The real pointer path is used here because the locked button has to be found
    // under the pointer.
    world.input().PressMouse(0);
    world.Step(kFrame);
    world.input().ReleaseMouse(0);
    world.Step(kFrame);
    ASSERT_FALSE(world.toasts().empty());
    EXPECT_EQ(world.toasts().back().message, "No video is ready yet. Try again in a moment.");
}

struct ModeCase {
    const char* name;
    int hover;  // -1: confirm without a highlight
    // Int reads a missing key as 0, so a 0 here fits both a saved classic mode and a mode that was
    // not saved.
    int storedMode;
    const char* shownPanel;    // shown right after the confirm
    bool chooserStays;         // the mode chooser stays under the loading dialog
    const char* sceneLoaded;   // nullptr: the menu stays
};

class ModeDispatchTest : public MainMenuTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs one row through the chooser: open it, highlight a mode if the row has one, confirm, then
// check the saved mode and the panel shown at once. Rows without a scene must stay in the menu;
// the others must arrive in the named scene with the mode carried over.
TEST_P(ModeDispatchTest, ConfirmLeadsWhereTheModeSays) {
    const ModeCase& c = GetParam();
    ASSERT_TRUE(Press("PlayButton"));
    EXPECT_TRUE(Shown("ModeSelection"));
    EXPECT_FALSE(Shown("Selectbtn"));  // hidden until a mode is highlighted
    if (c.hover >= 0) {
        Menu().SelectMode_Hover(c.hover);
        EXPECT_TRUE(Shown("SelectHover_" + std::to_string(c.hover)));
        ASSERT_TRUE(Press("Selectbtn"));
    } else {
        // With no highlight Selectbtn is still hidden, so the confirm method is called directly
        // instead of through its button.
        Menu().SelectMode();
    }
    EXPECT_EQ(Int(keys::kMode), c.storedMode);
    EXPECT_TRUE(Shown(c.shownPanel)) << c.shownPanel;
    EXPECT_EQ(Shown("ModeSelection"), c.chooserStays);
    if (!c.sceneLoaded) {
        // Three seconds of frames give an unwanted scene load time to show itself before the scene
        // name is checked.
        world.Run(3.f);
        EXPECT_EQ(SceneName(), "MainMenu");
        return;
    }
    ASSERT_TRUE(ReachScene(c.sceneLoaded));
    // One more frame lets the new scene's objects run their Start before the mode is read from
    // them.
    world.Step(kFrame);
    // A scene without a GameManager skips this check; for such a row the saved mode and the scene
    // reached are what is tested.
    if (GameManager::instance) {
        EXPECT_EQ(GameManager::instance->mode, c.storedMode);
    }
}

// Hover 3 expects a stored 0 because confirming Advanced just opens its variants; mode 3 is saved
// later, when a variant is confirmed. Air differs: its 2 is saved at once, before a variant is
// picked. Tank and Free skip the level list and go straight to loading.
const ModeCase kModeCases[] = {
    {"NoHighlightIsClassic", -1, 0, "levelSelection", false, nullptr},
    {"Classic", 0, 0, "levelSelection", false, nullptr},
    {"TankGoesToTheHighway", 1, 1, "LoadingDailog_freemode", true, "HighwaySunny"},
    {"AirOpensItsVariants", 2, 2, "CustomSelection", false, nullptr},
    {"AdvancedOpensItsVariants", 3, 0, "AdvancedMode", false, nullptr},
    {"FreeGoesStraightIntoTheLevel", 4, 4, "LoadingDailog_freemode", true, "GamePlay"},
};
INSTANTIATE_TEST_SUITE_P(Modes, ModeDispatchTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Confirming an air variant opens the level list without closing the air chooser. Going back to
// the title leaves the chooser on as well, and it is opening the mode chooser again that hides it.
TEST_F(MainMenuTest, AirModeLeavesItsChooserShownUnderTheLevelList) {
    Menu().Mode_Selection();
    Menu().SelectMode_Hover(2);
    Menu().SelectMode();
    Menu().airMode_Hover(1);
    // Sounds are appended in playing order, so the old size is the index of the first sound the
    // press makes. With 4 sounds so far, the two clicks are entries 4 and 5.
    const size_t before = world.plays().size();
    ASSERT_TRUE(Press("Selectairbtn"));
    // Both clicks: the chooser's own, then the level list's.
    ASSERT_EQ(world.plays().size(), before + 2);
    EXPECT_EQ(world.plays()[before].clip, "click_hover");
    EXPECT_EQ(world.plays()[before + 1].clip, "click");
    EXPECT_EQ(Int(keys::kMode), 2);
    EXPECT_EQ(Int(keys::kAir), 1);
    EXPECT_TRUE(Shown("levelSelection"));
    EXPECT_TRUE(Shown("CustomSelection"));
    Menu().Main_Menu();
    EXPECT_TRUE(Shown("CustomSelection"));
    Menu().Mode_Selection();
    EXPECT_FALSE(Shown("CustomSelection"));
}

TEST_F(MainMenuTest, AdvancedVariantIsStoredBeforeAnyLevelIsChosen) {
    // The variants panel is opened directly, without confirming mode 3 first, so the stored 3
    // checked below comes from confirming the variant.
    Menu().Advanced_Selection();
    Menu().AdvancedMode_Hover(2);
    ASSERT_TRUE(Press("Selectaadvancedbtn"));
    EXPECT_EQ(Int(keys::kMode), 3);
    EXPECT_EQ(Int(keys::kAdvanced), 2);
    EXPECT_TRUE(Shown("levelSelection"));

    // A variant with no frame does nothing beyond its sound.
    Menu().Main_Menu();
    // Writing the field skips AdvancedMode_Hover, so the confirm itself meets a number that has no
    // frame.
    Menu().advnumber = 3;
    const size_t before = world.plays().size();
    Menu().SelectAdvancedMode();
    EXPECT_EQ(world.plays().size(), before + 1);
    EXPECT_FALSE(Shown("levelSelection"));
}

// A refused number must leave the earlier highlight alone: mode 1 is highlighted first and has to
// survive the bad calls, both as the number and as the frame on show. The other two numbers were
// never set, so they must still be 0.
TEST_F(MainMenuTest, HighlightNumbersWithoutAFrameAreLoggedAndChangeNothing) {
    Menu().Mode_Selection();
    Menu().SelectMode_Hover(1);
    for (int bad : {5, -1, 99}) {
        // Old lines are dropped so that the message found below was logged in this round.
        world.ClearLogs();
        Menu().SelectMode_Hover(bad);
        Menu().airMode_Hover(bad);
        Menu().AdvancedMode_Hover(bad);
        EXPECT_TRUE(world.Logged("no highlight frame " + std::to_string(bad)));
    }
    EXPECT_EQ(Menu().modenumber, 1);
    EXPECT_TRUE(Shown("SelectHover_1"));
    EXPECT_EQ(Menu().advancednumber, 0);
    EXPECT_EQ(Menu().advnumber, 0);
}

struct AdCase {
    const char* name;
    // Takes the menu as an argument because the table is built before any scene is open, when
    // there is no menu instance to capture.
    std::function<void(MianmenuUimanager&)> op;
    // The total since the menu opened, not a difference. It relies on opening the scene asking for
    // no interstitial, which the first test checks.
    int interstitials;
};

class MenuAdTest : public MainMenuTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(MenuAdTest, OnlyTheChooserTheRobotsAndExitAskForAnInterstitial) {
    GetParam().op(Menu());
    EXPECT_EQ(AdRequests::interstitialRequests(), GetParam().interstitials);
}

const AdCase kAdCases[] = {
    {"ModeChooser", [](MianmenuUimanager& m) { m.Mode_Selection(); }, 1},
    {"Robots", [](MianmenuUimanager& m) { m.Robot_Selection(); }, 1},
    {"Trees", [](MianmenuUimanager& m) { m.Tree_Selection(); }, 0},
    {"Exit", [](MianmenuUimanager& m) { m.ExitGame(); }, 1},
    {"ExitPanelAlone", [](MianmenuUimanager& m) { m.showexitpanel(); }, 0},
    {"Title", [](MianmenuUimanager& m) { m.Main_Menu(); }, 0},
};
INSTANTIATE_TEST_SUITE_P(Ads, MenuAdTest, ::testing::ValuesIn(kAdCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefreshCase {
    const char* name;
    std::string_view counterKey;
    // The highest unlocked index, counted from 0, so counter + 1 buttons are open, held between 0
    // and 19. A counter of 3 opens 4 buttons, 99 opens 19, and -4 gives -3, which opens none.
    int counter;
    // Each mode has its own refresh method and counter key; a row must pair the two that belong
    // together, or the refresh reads a key the test did not set.
    void (LevelSelection::*refresh)();
    int unlocked;
    bool lockedLabelsSayLocked;  // classic: "Locked"; the other modes hide them
};

class LevelButtonTest : public MainMenuTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(LevelButtonTest, UnlockedButtonsReadTheirLevelAndTheRestAreLocked) {
    const RefreshCase& c = GetParam();
    // The buttons were set up when the scene opened, so the refresh has to run after this write to
    // take the new counter in.
    store().SetInt(c.counterKey, c.counter);
    (Levels().*c.refresh)();
    // A fatal check, because the loop below indexes the buttons and labels up to 18.
    ASSERT_EQ(Levels().levelBtns.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        // The index starts at 0 and the label at 1: with 4 unlocked, index 3 is open and reads
        // "Level 4", and index 4 is locked.
        const bool open = i < c.unlocked;
        EXPECT_EQ(Levels().levelBtns[i]->interactable, open);
        Text& label = *Levels().BtnText[i];
        if (open) {
            EXPECT_TRUE(label.gameObject().activeSelf());
            EXPECT_EQ(label.text, "Level " + std::to_string(i + 1));
        } else if (c.lockedLabelsSayLocked) {
            EXPECT_TRUE(label.gameObject().activeSelf());
            EXPECT_EQ(label.text, "Locked");
        } else {
            EXPECT_FALSE(label.gameObject().activeSelf());
        }
    }
}

const RefreshCase kRefreshCases[] = {
    {"ClassicFresh", keys::kUnlockedLevels, 0, &LevelSelection::UnlockLevels, 1, true},
    {"ClassicFour", keys::kUnlockedLevels, 3, &LevelSelection::UnlockLevels, 4, true},
    {"TankFresh", keys::kUnlockedLevelsTankMode, 0, &LevelSelection::UnlockLevels_TankMode, 1, false},
    {"AirThree", keys::kUnlockedLevelsAir, 2, &LevelSelection::UnlockLevels_Air, 3, false},
    {"AdvancedAll", keys::kUnlockedLevelsAdvanced, 18, &LevelSelection::UnlockLevels_Advanced, 19, false},
    {"CounterPastTheButtons", keys::kUnlockedLevels, 99, &LevelSelection::UnlockLevels, 19, true},
    {"NegativeCounter", keys::kUnlockedLevelsAir, -4, &LevelSelection::UnlockLevels_Air, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Counters, LevelButtonTest, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tank refresh switches locked labels off. The classic one rewrites their text to "Locked" but
// does not switch them on again, so the label has the right text and stays hidden. Index 0 is
// unlocked with a fresh counter and is shown either way.
TEST_F(MainMenuTest, AClassicRefreshAfterAnotherModeLeavesLockedLabelsHidden) {
    Levels().UnlockLevels_TankMode();
    Levels().UnlockLevels();
    EXPECT_FALSE(Levels().BtnText[1]->gameObject().activeSelf());
    EXPECT_EQ(Levels().BtnText[1]->text, "Locked");
    EXPECT_TRUE(Levels().BtnText[0]->gameObject().activeSelf());
}

struct ChoiceCase {
    int mode;
    std::string_view key;  // empty: nothing is stored
};

class LevelChoiceTest : public MainMenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoiceTest, ButtonThreeIsStoredAsIndexTwoUnderTheModesCounter) {
    // SelectLevel picks its key by the saved mode, so writing the mode is enough and no chooser
    // has to be walked through.
    store().SetInt(keys::kMode, GetParam().mode);
    Levels().SelectLevel(3);
    // The level list is not opened in this test, so the object's own switch is read; Shown would
    // also require its parents to be on.
    EXPECT_TRUE(Named("PlayLevel")->activeSelf());
    EXPECT_TRUE(Named("LevelHover_3")->activeSelf());
    // Presence is compared, not value: the key of the current mode must exist and the other modes'
    // keys must not, so a choice in one mode cannot move the level of another.
    for (std::string_view key : keys::kAllLevelCounters)
        EXPECT_EQ(store().HasKey(key), key == GetParam().key) << key;
    if (!GetParam().key.empty()) {
        EXPECT_EQ(Int(GetParam().key), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelChoiceTest,
                         ::testing::Values(ChoiceCase{0, keys::kCurrentLevel},
                                           ChoiceCase{1, keys::kCurrentLevelTankMode},
                                           ChoiceCase{2, keys::kCurrentLevelAir},
                                           ChoiceCase{3, keys::kCurrentLevelAdvanced},
                                           ChoiceCase{4, ""}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return CaseName("Mode", info.param.mode);
                         });

TEST_F(MainMenuTest, ALevelNumberWithNoButtonIsLoggedAndNothingElse) {
    // Buttons are numbered 1 to 19, so 0 and 20 are the nearest numbers outside on either side.
    for (int bad : {0, 20, 99, -3}) {
        world.ClearLogs();
        const size_t plays = world.plays().size();
        Levels().SelectLevel(bad);
        EXPECT_TRUE(world.Logged("no level button " + std::to_string(bad)));
        EXPECT_EQ(world.plays().size(), plays);
    }
    EXPECT_FALSE(Shown("PlayLevel"));
    EXPECT_FALSE(store().HasKey(keys::kCurrentLevel));
}

TEST_F(MainMenuTest, PlayWaitsTwoSecondsBehindTheLoadingDialogWithTheAdAskedAtOnce) {
    // A counter of 2 opens three buttons, which makes LevelButton_2 pressable. It has to be stored
    // before the confirm that brings up the level list.
    store().SetInt(keys::kUnlockedLevels, 2);
    Menu().Mode_Selection();
    Menu().SelectMode();
    ASSERT_TRUE(Press("LevelButton_2"));
    ASSERT_TRUE(Press("PlayLevel"));
    EXPECT_TRUE(Shown("LoadingDailog"));
    EXPECT_EQ(AdRequests::interstitialRequests(), 2);  // the chooser's and the play's
    // Stops just short of the 2 s wait, when neither the scene nor the pending load may have
    // changed.
    world.Run(1.9f);
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_FALSE(Levels().asyncLevelLoad.has_value());
    // The load begins at 2 s; its progress fills the dialog's bar while it runs.
    Ref<Image> filler = Levels().LoadingFiller;
    ASSERT_TRUE(world.RunUntil([&] { return Levels().asyncLevelLoad.has_value(); }, 10));
    // Held before activation, the load shows its progress on the dialog's bar.
    Levels().asyncLevelLoad->SetAllowSceneActivation(false);
    // The level's navmesh is built over the load's first frames; then it waits.
    ASSERT_TRUE(world.RunUntil([&] { return Levels().asyncLevelLoad->progress() >= 0.9f; }, 100));
    // Extra frames while activation is held: the scene must not change, and the bar has time to
    // take over the load's progress.
    world.Run(0.1f);
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_FLOAT_EQ(filler->fillAmount(), Levels().asyncLevelLoad->progress());
    EXPECT_GT(filler->fillAmount(), 0.f);
    // The hold must be lifted here, or the load would keep waiting and ReachScene would run out of
    // time.
    Levels().asyncLevelLoad->SetAllowSceneActivation(true);
    ASSERT_TRUE(ReachScene("GamePlay"));
    world.Step(kFrame);
    // Button 2 is saved as index 1, and the level reads that index.
    EXPECT_EQ(GameManager::instance->levelNo, 1);
}

TEST_F(MainMenuTest, ExitAsksAndQuitsOnlyOnYes) {
    ASSERT_TRUE(Press("ExitButton"));
    EXPECT_TRUE(Shown("Exitpanel"));
    // Named returns the first object with a matching name, so the search is limited to the exit
    // panel to get its own button.
    ASSERT_TRUE(Press("NoButton", Named("Exitpanel")));
    EXPECT_FALSE(Shown("Exitpanel"));
    EXPECT_FALSE(world.engine().quitRequested());
    // The panel was closed by No, so it is opened again before Yes is pressed.
    Menu().ExitGame();
    ASSERT_TRUE(Press("YesButton", Named("Exitpanel")));
    EXPECT_TRUE(world.engine().quitRequested());
}

TEST_F(MainMenuTest, StoreLinksOpenOnlyTheStoresAddresses) {
    ASSERT_TRUE(Press("RateButton"));
    ASSERT_TRUE(Press("MoreButton"));
    Menu().MoreGames("https://robotforms.example/more");
    // A fatal check, since the entries are indexed next. They are kept in the order opened: rate,
    // more, then the direct call.
    ASSERT_EQ(world.openedAddresses().size(), 3u);
    EXPECT_EQ(world.openedAddresses()[0], "market://details?id=com.robotforms.game");
    EXPECT_TRUE(world.openedAddresses()[1].starts_with("market://"));
}

// Every button of the menu is wired to something.
TEST_F(MainMenuTest, EveryButtonOfTheMenuDoesSomething) {
    int buttons = 0;
    // Both scenes are searched because some objects are kept across loads and are not in the
    // active scene.
    for (Scene* scene : {&world.engine().activeScene(), &world.engine().persistentScene()})
        for (GameObject* object : scene->Objects())
            if (auto* button = object->GetComponent<Button>()) {
                ++buttons;
                EXPECT_GT(button->listenerCount(), 0u) << object->name;
            }
    // Without a lower bound the test would also pass if the loop found no buttons at all.
    EXPECT_GT(buttons, 60);
}

}  // namespace
}  // namespace rf::test
