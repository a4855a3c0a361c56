/*
 * Plays the level scene from its first frame to its outcomes: a fresh start, a win, running out of
 * time, form changes, keys, air and free mode, pausing and a faulty content file. Tests save what
 * they need, call LoadLevel, then drive the game through named buttons, keys or damage messages,
 * and read the result from the scene, the store and LevelReport. A second, table-driven part
 * presses buttons one by one: each case brings up the button's panel, presses it, steps a frame
 * and checks where it leads. A last test compares the scene's buttons with that table, so the two
 * have to change together.
 */
#include "enemies/CarDamageAi.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "level/LevelStats.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelContent.h"
#include "scenes/LevelReport.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace rf::test {
namespace {

using ::testing::SizeIs;

// Holds one TestWorld per test, which gives each its own engine. Keys that should shape a level
// have to be set before LoadLevel.
class GamePlaySceneTest : public ::testing::Test {
protected:
    TestWorld world;

    KeyValueStore& store() { return Engine::Current().store(); }

    // Loads the level scene as the menus do, by the other spelling of its name.
    void LoadLevel() {
        // The scenes are registered first because FindScene looks among the registered ones. The
        // entry is checked for null before it is dereferenced for the load.
        RegisterGameScenes(world.engine());
        const SceneEntry* entry = world.engine().FindScene("Gameplay");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(0.02f);  // every Start
    }

    // Any object of the scene by name, shown or hidden.
    static GameObject* Named(std::string_view name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name) return object;
        return nullptr;
    }
    // A missing object counts as not shown, so this can be asked about panels that a scene may not
    // hold at all.
    static bool Shown(std::string_view name) {
        GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    // False if the object is missing, has no Button or refuses the click, so a test can assert on
    // the press itself. No frame is stepped: what the game does in its next update shows after a
    // Step.
    bool Press(std::string_view name) {
        GameObject* object = Named(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        return button && button->Click();
    }
    // Enemies that are dead but still in the scene are left out, as are inactive ones. The
    // pointers are borrowed from the scene, so collect them again after enemies have been
    // replaced.
    static std::vector<EnemyFireGroundedRobot*> LiveEnemies() {
        std::vector<EnemyFireGroundedRobot*> live;
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (auto* enemy = object->GetComponent<EnemyFireGroundedRobot>())
                if (!enemy->dead && object->activeInHierarchy()) live.push_back(enemy);
        return live;
    }
    // The same filter as for the ground enemies, with one more condition: the object must have no
    // parent, so a CarDamageAi that sits under another object is not counted.
    static std::vector<CarDamageAi*> LiveFliers() {
        std::vector<CarDamageAi*> live;
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (auto* flier = object->GetComponent<CarDamageAi>())
                if (!flier->dead && object->activeInHierarchy() && object->transform().parent() == nullptr)
                    live.push_back(flier);
        return live;
    }
    // The objective panel of an early level waits for its close button; the first
    // enemies come 2 s after it.
    void CloseObjectiveAndWaitForEnemies() {
        // Four seconds let the panel reach the point where its button can be pressed. The wait
        // after the press is 2.1 s, a tenth past the moment the first enemies come.
        world.Run(4.f);
        ASSERT_TRUE(Press("InfoPanelClose"));
        world.Run(2.1f);
    }
};

// With nothing saved, the level index is 0 and the title reads 1. One form, one level and one
// canvas are shown, while the other forms exist but stay hidden.
TEST_F(GamePlaySceneTest, FreshSaveStartsLevelOneWithEveryPartInPlace) {
    LoadLevel();
    GameManager& manager = *GameManager::instance;
    EXPECT_EQ(manager.levelNo, 0);
    EXPECT_EQ(manager.levelnotext->text, "LEVEL: 1");
    EXPECT_TRUE(Shown("Level_1"));
    EXPECT_FALSE(Shown("Level_2"));
    EXPECT_EQ(manager.Levels->transform().childCount(), 19);
    EXPECT_EQ(manager.targetTime, 180.f);
    EXPECT_EQ(UIManager::instance->totalPTS->text, "1000");
    EXPECT_TRUE(Shown("LevelInfoPanel"));
    EXPECT_TRUE(Shown("Robot"));
    EXPECT_TRUE(Shown("RobotCanvas"));
    EXPECT_TRUE(Shown("RobotCamera"));
    EXPECT_TRUE(Shown("Bars"));
    EXPECT_FALSE(Shown("Car1"));
    EXPECT_FALSE(Shown("Dragon"));
    EXPECT_FALSE(Shown("Tree_1"));
    EXPECT_FALSE(Shown("TimeLeftPanel"));

    // The robot stands on one of the start points.
    bool onStart = false;
    // The start point is not fixed, so a match with any child of playerPosition will do. The small
    // tolerance allows for rounding in the world positions.
    for (Transform* start : manager.playerPosition->transform().children())
        onStart |=
            glm::distance(start->position(), manager.RobotPlayer->transform().position()) < 1e-4f;
    EXPECT_TRUE(onStart);
    EXPECT_GE(manager.playerPosition->transform().childCount(), 4);
    // There must be at least two more spawn points than enemies kept alive at once, so free ones
    // remain when a replacement is due.
    EXPECT_GE(manager.spawnPoints->childCount(), manager.alwaysActiveEnemies + 2);
    EXPECT_GE(manager.CarSpawnAi.size(), 3u);

    // Every form and every enemy template has a look of its own.
    for (const char* form : {"Robot", "Car1", "Car2", "Car3", "Car4", "Bus", "Dragon", "Tree_1",
                             "Tree_2", "Tree_3", "Tree_4", "Tree_5", "Tree_6", "RobotTransform"}) {
        SCOPED_TRACE(form);
        ASSERT_NE(Named(form), nullptr);
        // Passing true includes hidden children in the search; most of these forms are hidden now,
        // and their meshes would be missed without it.
        EXPECT_NE(Named(form)->GetComponentInChildren<MeshRenderer>(true), nullptr);
    }
    EXPECT_THAT(manager.enemies, SizeIs(3));
    // Level 1 meets only the first kind of its set.
    EXPECT_EQ(manager.enemyCounter, 1);
    EXPECT_THAT(manager.FlyingEnemy, SizeIs(2));

    EXPECT_EQ(LevelReport()["outcome"], "playing");
}

// Follows one level from the first kill to the next level's start. Two kills of 500 points each
// reach the target of 1000, the barrier and the dialog follow, and progress is saved in two
// stages: the unlock and the coins with the win, the level counter with the next button.
TEST_F(GamePlaySceneTest, DestroyingTheEnemyRobotsWinsTheLevelAndUnlocksTheNext) {
    LoadLevel();
    CloseObjectiveAndWaitForEnemies();
    GameManager& manager = *GameManager::instance;
    UIManager& ui = *UIManager::instance;
    std::vector<EnemyFireGroundedRobot*> first = LiveEnemies();
    ASSERT_THAT(first, SizeIs(2));
    EXPECT_EQ(manager.num, 2);
    // Enemies can be hurt once they have noticed the player.
    for (EnemyFireGroundedRobot* enemy : first) enemy->eRS->isTarget = true;

    // One dies from a weapon's message, the other from a direct hit; each is replaced.
    first[0]->gameObject().SendMessage("ApplyDamage", DamageRecord{1000, manager.RobotPlayer});
    // The message's kill is checked after a frame, whereas the direct hit below must have paid its
    // 500 points by the time the call returns.
    world.Step(0.02f);
    EXPECT_EQ(ui.currentPoints, 500);
    first[1]->ReduceEnemyHealth(1000.f);
    EXPECT_EQ(ui.currentPoints, 1000);
    EXPECT_TRUE(Shown("LevelCompleteHurdle"));
    EXPECT_FALSE(Shown("GeneralUI"));
    world.Step(0.02f);
    // Both replaced (the level-complete barrier hides them from now on).
    EXPECT_EQ(manager.num, 2);
    EXPECT_EQ(LevelReport()["outcome"], "victory");

    // With the frame above, 35.82 s have passed since the win and the dialog is still closed; at
    // 36.22 s it must be open. The two runs pin the delay to that window.
    world.Run(35.8f);
    EXPECT_FALSE(Shown("WinDialouge"));
    world.Run(0.4f);
    ASSERT_TRUE(Shown("WinDialouge"));
    // The first level's bonus stands in for the completion panel until continued.
    EXPECT_FALSE(Shown("NextButton"));
    ASSERT_TRUE(Press("BonusContinue"));
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_EQ(ui.totalcoins->text, "1000");
    nlohmann::json report = LevelReport();
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["points"], 1000);
    EXPECT_EQ(report["coins"], 1000);
    // The unlock is stored as 1 while the level being played is index 0; CurrentLevel does not
    // move until the next button is pressed.
    EXPECT_EQ(store().GetInt("UnlockedLevels"), 1);
    EXPECT_EQ(store().GetInt("LevelPoints"), 1000);
    EXPECT_EQ(store().GetInt("totalGolds"), 1000);

    // The next-level button moves the counter on and brings level 2.
    ASSERT_TRUE(Press("NextButton"));
    EXPECT_EQ(store().GetInt("CurrentLevel"), 1);
    EXPECT_TRUE(Shown("LoadingDialouge"));
    // The instance can be unset while one scene gives way to the next, so it is tested before
    // levelNo is read. Waiting for levelNo 1 also keeps the old level's manager from passing.
    ASSERT_TRUE(world.RunUntil(
        [] { return GameManager::instance && GameManager::instance->levelNo == 1; }, 200));
    world.Step(0.02f);
    EXPECT_EQ(GameManager::instance->levelnotext->text, "LEVEL: 2");
    EXPECT_EQ(LevelReport()["target"], LevelContent::Defaults().levels[1].pointsToWin);
}

// Losing without having scored must leave the save as it was, down to the number of keys.
TEST_F(GamePlaySceneTest, TimeUpOnAnUntouchedLevelChangesNoKey) {
    store().SetInt("CurrentLevel", 2);
    store().SetInt("UnlockedLevels", 3);
    store().SetInt("totalGolds", 250);
    // Taken before the load, so that a key written while the scene starts up would count as a
    // change too.
    const auto before = store().List();
    LoadLevel();
    // Steps of 0.1 s keep the long wait short: 3000 of them allow 300 s, well beyond a
    // three-minute level.
    ASSERT_TRUE(world.RunUntil([] { return LevelOutcome() == "time-up"; }, 3000, 0.1f));
    const nlohmann::json report = LevelReport();
    EXPECT_EQ(report["level"], 3);
    EXPECT_LE(report["time_left"].get<float>(), 0.f);
    EXPECT_EQ(report["enemies_alive"], 0);
    EXPECT_TRUE(Shown("LoseDialouge"));
    world.Run(2.f);  // frozen: nothing more happens
    EXPECT_EQ(LevelOutcome(), "time-up");
    const auto after = store().List();
    ASSERT_EQ(after.size(), before.size());
    // Entries are compared by position, which relies on List giving them in the same order both
    // times.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value) << before[i].key;
    }
}

TEST_F(GamePlaySceneTest, CarAndBusShareOnePanelThatReturnsFromEither) {
    LoadLevel();
    GameManager& manager = *GameManager::instance;
    struct Trip {
        const char* leave;
        const char* form;
    };
    // Both trips run in the same loaded level, so the second one also shows that the first left
    // the robot able to change again.
    for (const Trip& trip : {Trip{"ToCAR", "Car1"}, Trip{"ToBUS", "Bus"}}) {
        SCOPED_TRACE(trip.form);
        ASSERT_TRUE(Press(trip.leave));
        EXPECT_TRUE(Shown("RobotTransform"));
        // Just over the three seconds a form change takes; the new form and its panel are checked
        // after it.
        world.Run(3.1f);
        EXPECT_TRUE(Shown(trip.form));
        EXPECT_TRUE(Shown("TorvoCanvas"));
        // Get gives the raw pointers, so this compares the identity of the objects and not their
        // names.
        EXPECT_EQ(manager.activePlayer.Get(), Named(trip.form));
        ASSERT_TRUE(Press("TorvoToRobot"));
        world.Run(3.1f);
        EXPECT_FALSE(Shown(trip.form));
        EXPECT_TRUE(Shown("Robot"));
        EXPECT_TRUE(Shown("RobotCanvas"));
        EXPECT_EQ(manager.activePlayer.Get(), manager.RobotPlayer.Get());
    }
}

// The keys of the controls table (a gamepad's buttons stand for them) press the
// same on-screen buttons a touch does, and one press reaches one button.
TEST_F(GamePlaySceneTest, KeysPressThePowerAndTransformButtons) {
    LoadLevel();
    GameManager& manager = *GameManager::instance;
    // The tap is read in the next frame, hence the Step right after it. The lock is looked at on
    // Power2 and not on the pressed button, to show that one power holds back the others.
    world.input().TapKey(KeyCode::Alpha1);
    world.Step(0.02f);
    EXPECT_FALSE(Named("Power2")->GetComponent<Button>()->interactable) << "a power locks them all";
    world.Run(3.f);
    EXPECT_TRUE(Named("Power2")->GetComponent<Button>()->interactable);

    world.input().TapKey(KeyCode::T);
    world.Step(0.02f);
    world.Run(3.1f);
    EXPECT_EQ(manager.activePlayer.Get(), Named("Car1")) << "T from the robot: into its car, and no further";
    EXPECT_TRUE(Shown("TorvoCanvas"));
    // The same key now has to reach the car panel's button: T presses whichever transform button
    // is on show.
    world.input().TapKey(KeyCode::T);
    world.Step(0.02f);
    world.Run(3.1f);
    EXPECT_EQ(manager.activePlayer.Get(), manager.RobotPlayer.Get());
}

// Mode 2 sends one flier in place of the ground robots. Its death pays 500 like a robot's, but
// what follows depends on its kind.
TEST_F(GamePlaySceneTest, AirModeFlierPaysAndOnlyTheHoverCarIsReplaced) {
    store().SetInt("mode", 2);
    LoadLevel();
    CloseObjectiveAndWaitForEnemies();
    std::vector<CarDamageAi*> flying = LiveFliers();
    ASSERT_THAT(flying, SizeIs(1));
    EXPECT_EQ(GameManager::instance->num, 0);  // only enemy robots are counted
    EXPECT_THAT(LiveEnemies(), SizeIs(0));
    // Read while the flier is alive, because the expectation below needs it after the death, when
    // the object may be gone.
    const bool droid = flying[0]->GetComponent<EnemyCarAI>()->droid;
    // It drives on the navmesh below its hull.
    EXPECT_NEAR(flying[0]->transform().position().y, 0.f, 0.3f);
    const int health = static_cast<int>(flying[0]->health);
    // All but one point of health is taken first, then the last: with 200 health that is 199 and
    // 1. The flier must survive the first hit and die from the second.
    flying[0]->gameObject().SendMessage("ApplyDamage", DamageRecord{health - 1, {}});
    EXPECT_FALSE(flying[0]->dead);
    flying[0]->gameObject().SendMessage("ApplyDamage", DamageRecord{1, {}});
    EXPECT_TRUE(flying[0]->dead);
    world.Step(0.02f);
    // A droid leaves the air empty, so 0 are expected; a hover car is replaced within the frame,
    // so 1 is.
    EXPECT_THAT(LiveFliers(), SizeIs(droid ? 0 : 1));
    EXPECT_THAT(LiveEnemies(), SizeIs(0));  // no ground enemies in air mode
    EXPECT_EQ(UIManager::instance->currentPoints, 500);
    EXPECT_EQ(store().GetInt("totalGolds"), 500);
    EXPECT_FALSE(world.Logged("not on the navigation mesh"));
}

TEST_F(GamePlaySceneTest, PauseAndResumeButtons) {
    LoadLevel();
    ASSERT_TRUE(Press("PauseButton"));
    EXPECT_EQ(LevelOutcome(), "paused");
    // The remaining time is compared exactly, since a paused timer must not move even by a
    // fraction; once resumed it has to fall below the same value.
    const float left = TimerUI::instance->myTime;
    world.Run(1.f);
    EXPECT_EQ(TimerUI::instance->myTime, left);
    ASSERT_TRUE(Press("ResumeButton"));
    world.Run(1.f);
    EXPECT_EQ(LevelOutcome(), "playing");
    EXPECT_LT(TimerUI::instance->myTime, left);
}

// The saved index 7 has no effect on the scene in this mode: Level_1 is shown, and the level
// title, level bar and timer give way to those of free mode.
TEST_F(GamePlaySceneTest, FreeModeShowsItsBadgeAndBar) {
    store().SetInt("mode", 4);
    store().SetInt("CurrentLevel", 7);
    LoadLevel();
    EXPECT_EQ(GameManager::instance->levelnotext->text, "FREE MODE ");
    EXPECT_TRUE(Shown("FreeModeBadge"));
    EXPECT_TRUE(Shown("Level_1"));
    EXPECT_TRUE(Shown("FreeModeBar"));
    EXPECT_FALSE(Shown("LevelBar"));
    EXPECT_FALSE(Shown("Timer"));
    EXPECT_EQ(LevelReport()["target"], 100000);
}

// A content folder for one test, named by $ROBOTFORMS_CONTENT while it lives.
class ContentOverride {
public:
    // The process id in the folder's name keeps test processes that run side by side out of each
    // other's files. The stream is a temporary, so levels.json is closed, with its text written
    // out, before the variable points at the folder. Create the object before LoadLevel, or the
    // level is built from other content.
    explicit ContentOverride(const std::string& levelsJson)
        : dir_(std::filesystem::temp_directory_path() /
               ("robotforms-content-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "levels.json") << levelsJson;
        ::setenv("ROBOTFORMS_CONTENT", dir_.c_str(), 1);
    }
    // The variable is cleared before the folder goes, so it does not name a folder that no longer
    // exists, and later tests get the usual content back.
    ~ContentOverride() {
        ::unsetenv("ROBOTFORMS_CONTENT");
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

TEST_F(GamePlaySceneTest, BadContentFileIsNamedAndTheLevelStillPlays) {
    // The file mixes good and bad values: time is a word instead of a number and the layout lacks
    // playerStarts, while the message and the enemy count are valid. Each bad value must be logged
    // by name and replaced on its own, so "Go." and the two enemies still come from the file.
    ContentOverride content(R"({"levels": [{"time": "soon", "pointsToWin": 1000,
        "showtext": true, "message": "Go.", "layout": {"bounds": [60, 60], "groundSpawns": []}}],
        "alwaysActiveEnemies": 2})");
    LoadLevel();
    EXPECT_TRUE(world.Logged("levels.json: level 1: \"time\" must be a positive number"));
    EXPECT_TRUE(world.Logged("level 1: \"layout.playerStarts\" must be a list of at least 4"));
    // The built-in time and points stand in for the bad ones; the rest plays as usual.
    EXPECT_EQ(GameManager::instance->targetTime, 180.f);
    EXPECT_EQ(GameManager::instance->levelStats->message, "Go.");
    CloseObjectiveAndWaitForEnemies();
    EXPECT_THAT(LiveEnemies(), SizeIs(2));
}

// Startup has no level in play, and the report answers with an empty object and an empty outcome
// instead of failing.
TEST_F(GamePlaySceneTest, ReportIsEmptyOutsideALevel) {
    RegisterGameScenes(world.engine());
    world.engine().LoadSceneNow(*world.engine().FindScene("Startup"));
    EXPECT_TRUE(LevelReport().empty());
    EXPECT_EQ(LevelOutcome(), "");
}

// Every button of the level, pressed where the player meets it, and where it leads.
struct ButtonCase {
    const char* button;
    // Brings up what the button sits on (its dialog, its form's panel).
    std::function<void(GamePlaySceneTest&)> setUp;
    // Checked after the press and one frame; may run the level on.
    std::function<void(GamePlaySceneTest&)> leadsTo;
};

// GoogleTest finds this overload through the argument's namespace and prints the button's name for
// a failing case, where it would otherwise dump the bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }

// The helper functions below are not members of a fixture and could not reach its protected parts.
// The using declarations make those public here, and Load does the same for LoadLevel.
class GamePlayButtonTest : public GamePlaySceneTest,
                           public ::testing::WithParamInterface<ButtonCase> {
public:
    using GamePlaySceneTest::Named;
    using GamePlaySceneTest::Press;
    using GamePlaySceneTest::Shown;
    using GamePlaySceneTest::world;
    void Load() { LoadLevel(); }
};

// The setup for buttons that can be pressed as soon as the level has loaded.
void Nothing(GamePlaySceneTest&) {}

// Returns a function for the setUp column that presses a button leading to the one under test. The
// cast holds because the functions are run by LeadsWhereItSays alone, whose fixture is
// GamePlayButtonTest. The name is captured as a pointer, so pass a string literal, which outlives
// the table.
auto Pressed(const char* button) {
    return [button](GamePlaySceneTest& t) {
        auto& b = static_cast<GamePlayButtonTest&>(t);
        ASSERT_TRUE(b.Press(button));
    };
}

// As Pressed, but waits out the form change afterwards, because the new form's panel and its
// buttons come with its end.
auto Become(const char* leave) {
    return [leave](GamePlaySceneTest& t) {
        auto& b = static_cast<GamePlayButtonTest&>(t);
        ASSERT_TRUE(b.Press(leave));
        b.world.Run(3.1f);
    };
}

// The win dialog as the first level shows it: its bonus panel first.
void WinBonus(GamePlaySceneTest&) { UIManager::instance->GameOverUI(true); }
// The win dialog's completion panel, past the first level's bonus.
void WinDialog(GamePlaySceneTest& t) {
    WinBonus(t);
    ASSERT_TRUE(static_cast<GamePlayButtonTest&>(t).Press("BonusContinue"));
}
// The rate-us prompt as the win dialog shows it after levels 3, 6 and 10.
void RateUsPrompt(GamePlaySceneTest& t) {
    WinDialog(t);
    // These cases run on the first level, whose win dialog makes no rating offer, so the panel is
    // switched on by hand.
    static_cast<GamePlayButtonTest&>(t).Named("RateUsPanel")->SetActive(true);
}
// The next button must show again afterwards, so that answering the prompt leaves the player a way
// on.
void ClosesTheRateUsPrompt(GamePlaySceneTest& t) {
    auto& b = static_cast<GamePlayButtonTest&>(t);
    EXPECT_FALSE(b.Shown("RateUsPanel"));
    EXPECT_TRUE(b.Shown("NextButton"));
}
void LoseDialog(GamePlaySceneTest&) { UIManager::instance->GameOverUI(false); }

// The form change plays its model, then the new form is in play.
auto ChangesForm(bool toRobot) {
    return [toRobot](GamePlaySceneTest& t) {
        auto& b = static_cast<GamePlayButtonTest&>(t);
        EXPECT_TRUE(b.Shown("RobotTransform"));
        b.world.Run(3.1f);
        GameManager& manager = *GameManager::instance;
        ASSERT_TRUE(manager.activePlayer);
        EXPECT_EQ(manager.activePlayer.Get() == manager.RobotPlayer.Get(), toRobot);
        EXPECT_TRUE(manager.activePlayer->activeInHierarchy());
    };
}

// A fresh copy of the level comes in place of this one.
void ReloadsTheLevel(GamePlaySceneTest& t) {
    auto& b = static_cast<GamePlayButtonTest&>(t);
    GameManager* before = GameManager::instance.Get();
    EXPECT_TRUE(b.Shown("LoadingDialouge") || GameManager::instance.Get() != before);
    // A manager that exists but is the noted one is still the old level, and an unset one means
    // the change is under way; the wait ends when a different one is there.
    ASSERT_TRUE(b.world.RunUntil([&] { return GameManager::instance && GameManager::instance.Get() != before; }, 200));
    b.world.Step(0.02f);
    EXPECT_EQ(LevelOutcome(), "playing");
    EXPECT_FALSE(b.Shown("LoadingDialouge"));
}

// The menu, where the build has one; otherwise the failed load leaves this level as
// it was within the frame: no loading cover, one log line naming the menu, and the
// dialog's buttons still answer.
auto LeavesForTheMenu(const char* restart) {
    // restart names a button of the same dialog, used to see whether that dialog still answers.
    // Which branch runs depends on whether a MainMenu scene is registered; with one, the level's
    // manager going away is the sign that the level has been left.
    return [restart](GamePlaySceneTest& t) {
        auto& b = static_cast<GamePlayButtonTest&>(t);
        if (b.world.engine().FindScene("MainMenu")) {
            ASSERT_TRUE(b.world.RunUntil([] { return !GameManager::instance; }, 200));
            return;
        }
        EXPECT_FALSE(b.Shown("LoadingDialouge"));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
        int lines = 0;
        // The comparison adds 1 for each line that holds the quoted name and 0 otherwise. Exactly
        // 1 is expected, so a load tried again in a later frame would fail here.
        for (const auto& line : b.world.logs()) lines += line.text.find("\"MainMenu\"") != std::string::npos;
        EXPECT_EQ(lines, 1);
        ASSERT_NE(b.Named(restart), nullptr);
        EXPECT_TRUE(b.Named(restart)->GetComponent<Button>()->IsClickable());
    };
}

// A power locks every power button.
void PowersLocked(GamePlaySceneTest& t) {
    for (const char* power : {"Power1", "Power2", "Power3", "Power4"})
        EXPECT_FALSE(static_cast<GamePlayButtonTest&>(t).Named(power)->GetComponent<Button>()->IsClickable());
}

// Shared by both ground attacks: a frame after either press, the dragon's animator must have layer
// 2 at full weight.
void GroundAttackWeighted(GamePlaySceneTest&) {
    EXPECT_EQ(GameManager::instance->dragonplayer->GetComponent<Animator>()->GetLayerWeight(2), 1.f);
}

// Controls that act while held (pedals, fire, climb), and the guns of the vehicles
// that only some robots drive: tests/forms drives them in the level.
constexpr const char* kHeldControls[] = {
    "FireGuns", "GasPedal", "BrakePedal", "SteerLeft", "SteerRight", "NitroButton", "Climb", "Descend",
    "FireRocket", "FireMissile", "DragonUp", "DragonDown", "SpeedUp", "SpeedDown", "BreatheFire", "FlyingFire"};

// The order matters: the level is loaded, the button's panel brought up, the button pressed, and
// the result read after one frame.
TEST_P(GamePlayButtonTest, LeadsWhereItSays) {
    Load();
    const ButtonCase& c = GetParam();
    // A failed ASSERT inside setUp leaves that function alone; this wrapper ends the test there,
    // so the press is not tried on a panel that did not come up.
    ASSERT_NO_FATAL_FAILURE(c.setUp(*this));
    ASSERT_TRUE(Press(c.button)) << c.button << " cannot be pressed where it is shown";
    world.Step(0.02f);
    c.leadsTo(*this);
}

// Read twice: once to make a test of each row, and once by the check that no button is left out. A
// new button of the level needs a row here, or an entry in kHeldControls if it acts while held.
// For buttons on another form's panel, Become names the button that leads to that form.
const ButtonCase kButtonCases[] = {
    {"PauseButton", Nothing,
     [](GamePlaySceneTest& t) {
         EXPECT_EQ(LevelOutcome(), "paused");
         EXPECT_TRUE(static_cast<GamePlayButtonTest&>(t).Shown("PauseDialouge"));
     }},
    {"ResumeButton", Pressed("PauseButton"),
     [](GamePlaySceneTest& t) {
         EXPECT_EQ(LevelOutcome(), "playing");
         EXPECT_FALSE(static_cast<GamePlayButtonTest&>(t).Shown("PauseDialouge"));
     }},
    {"InfoPanelClose", Nothing,
     [](GamePlaySceneTest& t) { EXPECT_FALSE(static_cast<GamePlayButtonTest&>(t).Shown("LevelInfoPanel")); }},
    {"ToCAR", Nothing, ChangesForm(false)},
    {"ToDRAGON", Nothing, ChangesForm(false)},
    {"ToTREE", Nothing, ChangesForm(false)},
    {"ToBUS", Nothing, ChangesForm(false)},
    {"TorvoToRobot", Become("ToCAR"), ChangesForm(true)},
    {"DragonToRobot", Become("ToDRAGON"), ChangesForm(true)},
    {"TreeToRobot", Become("ToTREE"), ChangesForm(true)},
    {"PauseRestartButton", Pressed("PauseButton"), ReloadsTheLevel},
    {"WinRestartButton", WinDialog, ReloadsTheLevel},
    {"LoseRestartButton", LoseDialog, ReloadsTheLevel},
    {"NextButton", WinDialog,
     [](GamePlaySceneTest& t) {
         // Waits for the new level first, because levelNo has to be read from the new manager;
         // index 1 is level 2.
         ReloadsTheLevel(t);
         EXPECT_EQ(GameManager::instance->levelNo, 1);
     }},
    {"Power1", Nothing, PowersLocked},
    {"Power2", Nothing, PowersLocked},
    {"Power3", Nothing, PowersLocked},
    {"Power4", Nothing, PowersLocked},
    {"FlyButton", Become("ToDRAGON"), [](GamePlaySceneTest&) { EXPECT_TRUE(GameManager::instance->isDragonFly); }},
    {"GroundAttack1", Become("ToDRAGON"), GroundAttackWeighted},
    {"GroundAttack2", Become("ToDRAGON"), GroundAttackWeighted},
    {"TreeAttack", Become("ToTREE"),
     [](GamePlaySceneTest& t) {
         EXPECT_FALSE(static_cast<GamePlayButtonTest&>(t).Named("TreeAttack")->GetComponent<Button>()->IsClickable());
     }},
    {"PauseMenuButton", Pressed("PauseButton"), LeavesForTheMenu("PauseRestartButton")},
    {"WinMenuButton", WinDialog, LeavesForTheMenu("WinRestartButton")},
    {"LoseMenuButton", LoseDialog, LeavesForTheMenu("LoseRestartButton")},
    {"BonusContinue", WinBonus,
     [](GamePlaySceneTest& t) {
         auto& b = static_cast<GamePlayButtonTest&>(t);
         EXPECT_FALSE(b.Shown("FirstLevelBonus"));
         EXPECT_TRUE(b.Shown("NextButton"));
     }},
    {"Star1", RateUsPrompt, ClosesTheRateUsPrompt},
    {"Star2", RateUsPrompt, ClosesTheRateUsPrompt},
    {"Star3", RateUsPrompt, ClosesTheRateUsPrompt},
    {"Star4", RateUsPrompt, ClosesTheRateUsPrompt},
    {"Star5", RateUsPrompt, ClosesTheRateUsPrompt},
    {"RateUsLater", RateUsPrompt, ClosesTheRateUsPrompt},
};

// The button's name becomes the test's name, so rows must not repeat a button, and the names have
// to stay within letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Level, GamePlayButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.button); });

// Every button of the level has its case above, so none is wired to nothing.
TEST_F(GamePlaySceneTest, EveryButtonHasACaseThatPressesIt) {
    LoadLevel();
    // Hidden objects are walked as well, so buttons on closed dialogs and on the panels of other
    // forms are covered without opening them. The check runs one way: a button missing from both
    // lists fails, a listed name without a button does not.
    for (GameObject* object : SceneManager::GetActiveScene().Objects()) {
        if (!object->GetComponent<Button>()) continue;
        const bool listed = std::any_of(std::begin(kButtonCases), std::end(kButtonCases),
                                        [&](const ButtonCase& c) { return object->name == c.button; }) ||
                            std::any_of(std::begin(kHeldControls), std::end(kHeldControls),
                                        [&](const char* held) { return object->name == held; });
        EXPECT_TRUE(listed) << object->name << " has no case in kButtonCases";
    }
}

}  // namespace
}  // namespace rf::test
