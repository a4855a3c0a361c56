/*
 * Plays a level inside LevelRig and checks what its UI does with rewards, victory, time running
 * out, pausing and scene changes. A test saves any keys and options it needs, starts the rig,
 * calls the UI's operations directly and then advances simulated time with Run or Step. Outcomes
 * are read from the panels on show, from the saved keys and from global state such as the time
 * scale and the listener volume. Delayed effects are checked just before and just after they fall
 * due. Keys must be saved before Start, because the level takes its mode and number from them.
 */
#include "level/UIManager.h"

#include "ads/AdRequests.h"
#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/time/Time.h"
#include "platform/ui/Cursor.h"
#include "progress/SaveKeys.h"

#include <gtest/gtest.h>

#include <map>

namespace rf::test {
namespace {

// GoogleTest builds a new fixture for each test, so no rig state passes from one test to the next.
// Start is left to the tests because some have to save keys or set options first.
class UIManagerTest : public ::testing::Test {
protected:
    LevelRig rig;

    // Copies the whole store into a sorted map, so one comparison catches a key that was added or
    // lost as well as one that changed. Values are compared as text: 300 coins appear as "300".
    std::map<std::string, std::string> Keys() {
        std::map<std::string, std::string> all;
        for (auto& e : rig.store().List()) all[e.key] = e.value;
        return all;
    }
    // Looks at the first launcher only, as a sample for the level.
    bool Homing() const { return rig.launchers[0]->GetComponent<HomingLauncher>()->homing; }
};

// Two rewards of 500 bring the total to 1000, which meets the target; the first alone opens
// nothing. With 2 as the second argument the other panels go away at once, unlike the reward-only
// call tested further down.
TEST_F(UIManagerTest, ReachingTheTargetOpensTheWinDialogThirtySixSecondsLater) {
    rig.Start();
    UIManager& ui = *rig.ui;
    ui.AddToReward(500, 0);
    EXPECT_EQ(ui.gainedPTS->text, "500");
    EXPECT_FALSE(LevelRig::Shown(ui.levelcompletehurdle));
    EXPECT_TRUE(LevelRig::Shown(rig.hidden[0]));
    ui.AddToReward(500, 2);
    EXPECT_FALSE(LevelRig::Shown(rig.hidden[0]));
    EXPECT_TRUE(LevelRig::Shown(ui.levelcompletehurdle));
    EXPECT_EQ(rig.store().GetInt(keys::kTotalGolds), 1000);
    rig.Run(1.02f);  // PlayerVictory
    EXPECT_TRUE(LevelRig::Shown(ui.celebration));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    // 1.02 + 34.94 = 35.96 s since the second reward, just short of 36. The 0.06 s that follow
    // make it 36.02, so the two checks enclose the moment the dialog opens.
    rig.Run(34.94f);
    EXPECT_FALSE(LevelRig::Shown(ui.WinDialouge));
    rig.Run(0.06f);  // 36 s after the second reward
    EXPECT_TRUE(LevelRig::Shown(ui.WinDialouge));
    EXPECT_TRUE(ui.iscomplete);
    EXPECT_FALSE(LevelRig::Shown(ui.celebration));
    EXPECT_EQ(ui.totalcoins->text, "1000");
    EXPECT_EQ(rig.store().GetInt(keys::kLevelPoints), 1000);
    // Nothing was saved beforehand, so this was the first level and also the highest one open;
    // winning it moves the counter to 1.
    EXPECT_EQ(rig.store().GetInt(keys::kUnlockedLevels), 1);
    EXPECT_FALSE(Homing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);  // the victory never pauses the game
}

TEST_F(UIManagerTest, ARewardShortOfTheTargetStartsNothing) {
    rig.Start();
    rig.ui->AddToReward(950);
    // Longer than the 36 s a victory takes, so one begun by mistake would have opened its dialog
    // by now.
    rig.Run(40.f);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->levelcompletehurdle));
    EXPECT_FALSE(LevelRig::Shown(rig.ui->WinDialouge));
    EXPECT_EQ(rig.store().GetInt(keys::kTotalGolds), 950);
}

// Without a second argument the reward still announces the completed level at once, but the other
// panels stay until 1 + 1.5 = 2.5 s have passed. Running 2.52 s steps just over that point.
TEST_F(UIManagerTest, RewardOnlyLeavesThePanelsUpUntilTheVictoryHidesThem) {
    rig.Start();
    rig.ui->AddToReward(1000);
    EXPECT_TRUE(LevelRig::Shown(rig.hidden[0]));
    EXPECT_TRUE(LevelRig::Shown(rig.ui->levelcompletehurdle));
    EXPECT_TRUE(rig.GroundEnemies().empty());  // no replacement spawn
    rig.Run(2.52f);  // PlayerVictory after 1 s, hide 1.5 s later
    EXPECT_FALSE(LevelRig::Shown(rig.hidden[0]));
}

// The win dialog's rules, from saved counters to unlock and the next-level button.
struct WinCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char* name;
    int mode;
    // Saved before the level starts. A counter left out here stays unset, which matters to the
    // last two cases.
    std::map<std::string, int> keys;
    // The counter of the mode being played, checked even where the win must leave it alone.
    std::string unlockKey;
    int unlockAfter;
    bool nextShown;
};

class WinDialogTest : public ::testing::TestWithParam<WinCase> {
protected:
    LevelRig rig;
};

// Sets the points by hand and calls WinDelay directly, so the dialog's rules are tried without
// playing through the 36 s sequence. The mode and counters go in before Start.
TEST_P(WinDialogTest, AppliesTheUnlockRuleOrHidesNextAtTheLastLevel) {
    const WinCase& c = GetParam();
    rig.store().SetInt(keys::kMode, c.mode);
    for (auto& [key, value] : c.keys) rig.store().SetInt(key, value);
    LevelOptions options;
    // Enough levels for the cases that play numbers 18 and 20.
    options.levelCount = 25;
    rig.Start(options);
    rig.ui->currentPoints = 70;
    rig.ui->WinDelay();
    EXPECT_EQ(rig.store().GetInt(c.unlockKey), c.unlockAfter);
    EXPECT_EQ(LevelRig::Shown(rig.ui->Next), c.nextShown);
    EXPECT_EQ(rig.store().GetInt(keys::kLevelPoints), 70);
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
}

// A win raises the unlock counter only when the level played is the highest one open: 3 of 3 gives
// 4, while 3 of 6 stays at 6. At 18 nothing more is unlocked and the next button is hidden. A
// counter of 18 in a different mode hides it too, as the case with Advanced at 18 shows; with no
// counter at 18, level 20 keeps the button, yet its unlock counter stays at 20.
INSTANTIATE_TEST_SUITE_P(
    Progress, WinDialogTest,
    ::testing::Values(
        WinCase{"HighestUnlocked", 0, {{"CurrentLevel", 3}, {"UnlockedLevels", 3}}, "UnlockedLevels", 4, true},
        WinCase{"Replayed", 0, {{"CurrentLevel", 3}, {"UnlockedLevels", 6}}, "UnlockedLevels", 6, true},
        WinCase{"AdvancedHighest", 3, {{"CurrentLevel_Advanced", 3}, {"UnlockedLevels_Advanced", 3}},
                "UnlockedLevels_Advanced", 4, true},
        WinCase{"AdvancedReplayed", 3, {{"CurrentLevel_Advanced", 3}, {"UnlockedLevels_Advanced", 6}},
                "UnlockedLevels_Advanced", 6, true},
        WinCase{"SeventeenOpensEighteen", 1, {{"CurrentLevel_tankMode", 17}, {"UnlockedLevels_tankMode", 17}},
                "UnlockedLevels_tankMode", 18, true},
        WinCase{"EighteenEndsTheProgression", 2, {{"CurrentLevel_Air", 18}, {"UnlockedLevels_Air", 18}},
                "UnlockedLevels_Air", 18, false},
        WinCase{"AnotherModesCounterAtEighteen", 0,
                {{"CurrentLevel", 20}, {"UnlockedLevels", 20}, {"CurrentLevel_Advanced", 18}},
                "UnlockedLevels", 20, false},
        WinCase{"PastEighteenWithNoCounterAtIt", 0, {{"CurrentLevel", 20}, {"UnlockedLevels", 20}},
                "UnlockedLevels", 20, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 4 has no progression. Level 2 is the highest open one here, which in mode 0 would unlock a
// third, but the counter must stay at 2. Comparing the full key map also proves that no further
// key was written.
TEST_F(UIManagerTest, FreeModeWinAndNextLevelTouchOnlyPointsAndCoins) {
    rig.SetKeys({{keys::kMode, 4}, {keys::kCurrentLevel, 2}, {keys::kUnlockedLevels, 2}});
    rig.Start();
    rig.ui->AddToReward(300);
    rig.ui->WinDelay();
    EXPECT_EQ(Keys(), (std::map<std::string, std::string>{{"CurrentLevel", "2"},
                                                           {"LevelPoints", "300"},
                                                           {"UnlockedLevels", "2"},
                                                           {"mode", "4"},
                                                           {"totalGolds", "300"}}));
    // Taken after the win, so a difference found later can come only from NextLevel or from the
    // reload.
    const auto before = Keys();
    rig.ui->NextLevel();
    EXPECT_EQ(Keys(), before);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoadingDialouge));
    // Kept for comparison only; the reload puts a new manager in its place.
    GameManager* first = rig.manager;
    rig.Run(0.1f);
    ASSERT_TRUE(GameManager::instance);  // the level scene came again
    EXPECT_NE(GameManager::instance.Get(), first);
    EXPECT_EQ(Keys(), before);
}

// NextLevel saves the raised counter before the reload, and the new level takes its number from
// it: 4 becomes 5 in the store and then in levelNo.
TEST_F(UIManagerTest, NextLevelRaisesTheModesCounterAndReloadsTheLevel) {
    rig.SetKeys({{keys::kMode, 2}, {keys::kCurrentLevelAir, 4}});
    rig.Start();
    GameManager* first = rig.manager;
    rig.ui->NextLevel();
    EXPECT_EQ(rig.store().GetInt(keys::kCurrentLevelAir), 5);
    rig.Run(0.1f);
    // Ends the test if there is no manager, since levelNo is read through this pointer below.
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(GameManager::instance.Get(), first);
    EXPECT_EQ(GameManager::instance->levelNo, 5);
}

TEST_F(UIManagerTest, RestartKeepsEveryKeyAndMenuWithoutAMenuSceneLeavesTheLevelPlaying) {
    rig.SetKeys({{keys::kCurrentLevel, 3}});
    rig.Start();
    const auto before = Keys();
    rig.ui->Restart();
    rig.Run(0.1f);
    EXPECT_EQ(Keys(), before);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    // No menu scene in this build: the load fails at once, the dialog goes, the level
    // counts down on.
    UIManager& ui = *UIManager::instance;
    TimerUI& timer = *TimerUI::instance;
    const float left = timer.myTime;
    ui.Menu();
    rig.world.Step(LevelRig::kFrame);
    EXPECT_FALSE(LevelRig::Shown(ui.LoadingDialouge));
    EXPECT_EQ(rig.LogLinesWith("\"MainMenu\""), 1);
    rig.Run(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_EQ(UIManager::instance.Get(), &ui);
    // Time has moved on, so the failed load left the game neither frozen nor reloaded.
    EXPECT_LT(timer.myTime, left);
    // The total for the whole test, covering the Restart as well as the Menu call.
    EXPECT_EQ(AdRequests::interstitialRequests(), 2);
}

TEST_F(UIManagerTest, PauseAndResumeSwitchHomingEvenOnAHighLevel) {
    rig.SetKeys({{keys::kCurrentLevel, 5}});
    rig.Start();
    EXPECT_FALSE(Homing());  // the level start switched it off
    rig.ui->Pause();
    EXPECT_TRUE(LevelRig::Shown(rig.ui->PauseDialouge));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
    EXPECT_TRUE(rig.world.Logged("ad request: interstitial"));
    rig.ui->Resume();
    // Resume switches homing on outright. It does not go back to the state before the pause, which
    // on this level was off.
    EXPECT_TRUE(Homing());
    EXPECT_FALSE(LevelRig::Shown(rig.ui->PauseDialouge));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(UIManagerTest, TimeUpWhilePausedShowsTheLoseDialogAndStaysFrozen) {
    rig.Start();
    rig.ui->Pause();
    rig.world.Step(LevelRig::kFrame);  // shows the time at the moment of the pause
    const float left = rig.timer->myTime;
    const std::string shown = rig.timer->timertxt->text;
    rig.Run(1.f);
    EXPECT_FLOAT_EQ(rig.timer->myTime, left);  // a paused game does not count down
    EXPECT_EQ(rig.timer->timertxt->text, shown);
    // Set by hand, because a paused countdown never gets to zero by itself. The timer still looks
    // at the value on a paused frame, so the dialog opens with the time scale at 0.
    rig.timer->myTime = 0.f;
    rig.world.Step(LevelRig::kFrame);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_EQ(rig.timer->timertxt->text, "00 : 00");
    // Resume sets the time scale and volume back, but with the time at zero the next frame freezes
    // and mutes the game again.
    rig.ui->Resume();  // lasts until the next frame
    rig.world.Step(LevelRig::kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
}

// The countdown stops at the victory: time running short during the victory sequence
// opens no lose dialog, and the win comes as ever.
TEST_F(UIManagerTest, TimeRunningShortDuringTheVictoryLeavesTheWinToCome) {
    rig.Start();
    rig.ui->AddToReward(1000, 0);
    rig.Run(10.f);
    rig.timer->myTime = 0.01f;
    // Ten times what is left on the clock, so a countdown still running would reach zero here.
    rig.Run(0.1f);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    // Brings the time since the reward to 70.1 s, well past the 36 s at which the win dialog is
    // due.
    rig.Run(60.f);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->WinDialouge));
    EXPECT_TRUE(rig.ui->iscomplete);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
}

TEST_F(UIManagerTest, TimeUpReachesTheLevelUIOnce) {
    LevelOptions options;
    options.time = 1.f;
    rig.Start(options);
    rig.Run(1.f);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_EQ(rig.timer->addd, 1);
    EXPECT_FALSE(LevelRig::Shown(rig.timer->timerleftpanel));
    rig.ui->LoseDialouge->SetActive(false);  // a second report would show it again
    rig.Run(1.f);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_FALSE(LevelRig::Shown(rig.timer->timerleftpanel));
}

// The number of enemies is written into the manager by hand and need not match those in the scene.
// A count of 1 is short and brings one enemy after 7 s (none at 6.96, one at 7.02); a count of 3
// is enough, so the second call adds none.
TEST_F(UIManagerTest, ReplacementRoutineSpawnsOneEnemySevenSecondsLaterWhenShort) {
    rig.Start();
    GameManager& m = *rig.manager;
    m.spOnce = true;
    m.num = 1;
    rig.ui->SpawnEnemy(4);
    rig.Run(6.96f);
    EXPECT_TRUE(rig.GroundEnemies().empty());
    rig.Run(0.06f);
    EXPECT_EQ(rig.GroundEnemies().size(), 1u);

    m.num = 3;
    rig.ui->SpawnEnemy(4);
    rig.Run(7.1f);
    EXPECT_EQ(rig.GroundEnemies().size(), 1u);
}

// A second argument of 0 asks for enemies along with the points. The first such reward brings the
// opening group of three, the next adds a single one, making four. The voice is silent at 0.96 s
// and has played once at 1.02 s.
TEST_F(UIManagerTest, ARewardWithReplacementPlaysAVoiceOverOneSecondLater) {
    rig.Start();
    rig.ui->AddToReward(10, 0);
    EXPECT_EQ(rig.GroundEnemies().size(), 3u);  // the level's first ground spawn
    rig.Run(0.96f);
    EXPECT_EQ(rig.voice->audioSource->oneShotCount(), 0);
    rig.Run(0.06f);
    EXPECT_EQ(rig.voice->audioSource->oneShotCount(), 1);
    rig.ui->AddToReward(10, 0);
    EXPECT_EQ(rig.GroundEnemies().size(), 4u);
}

TEST_F(UIManagerTest, TheCursorIsFreeEveryFrame) {
    rig.Start();
    // Undoes the free cursor between two frames; one step must bring back both settings, which
    // shows that they are applied again during play and not just at the start.
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Locked);
    rig.world.Step(LevelRig::kFrame);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// The coins go to the engine's key store, so the total is kept even when the scene has no profile
// object.
TEST_F(UIManagerTest, CoinsAreCreditedWithoutAProfileStoreInTheScene) {
    LevelOptions options;
    options.profileStore = false;
    rig.Start(options);
    rig.ui->AddToReward(25);
    EXPECT_EQ(rig.store().GetInt(keys::kTotalGolds), 25);
}

// Operations are looked up by text, which the compiler cannot check against the methods. The last
// call also shows that an argument reaches the operation.
TEST_F(UIManagerTest, DialogOperationsAreReachableByName) {
    rig.Start();
    EXPECT_TRUE(rig.ui->CallOperation("Pause"));
    EXPECT_TRUE(LevelRig::Shown(rig.ui->PauseDialouge));
    EXPECT_TRUE(rig.ui->CallOperation("Resume"));
    EXPECT_TRUE(rig.ui->CallOperation("AddToReward", 5));
    EXPECT_EQ(rig.ui->currentPoints, 5);
}

}  // namespace
}  // namespace rf::test
