/*
 * Plays a hand-built level through LevelRig and checks how the game manager starts it, spawns
 * enemies, takes damage, swaps the player's form, types its texts and copes with saved values out
 * of range. A test first writes its keys, then calls Start, which loads the scene and runs one
 * frame, and after that calls the manager directly and advances time in 0.02 s frames. Delays are
 * pinned by a check shortly before they are due and another at or just after that moment. Two
 * parameterised suites repeat one body over a table of transformation indices and over a table of
 * damaged keys.
 */
#include "level/GameManager.h"

#include "ads/AdRequests.h"
#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/time/Time.h"
#include "progress/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace rf::test {
namespace {

using ::testing::Each;
using ::testing::Lt;

class GameManagerTest : public ::testing::Test {
protected:
    LevelRig rig;
};

TEST_F(GameManagerTest, WithNoKeysStartsClassicLevelOneWithTheFirstForms) {
    rig.Start();
    GameManager& m = *rig.manager;
    EXPECT_EQ(m.mode, 0);
    EXPECT_EQ(m.levelNo, 0);
    EXPECT_EQ(m.robotselection, 0);
    EXPECT_EQ(m.treeselection, 0);
    EXPECT_EQ(rig.caption->text, "LEVEL: 1");
    EXPECT_EQ(m.activeLevel.Get(), rig.levels[0]);
    EXPECT_TRUE(LevelRig::Shown(rig.levels[0]));
    EXPECT_FALSE(LevelRig::Shown(rig.levels[1]));
    // Start has already run one frame, so the countdown stands at 120 - 0.02 = 119.98.
    EXPECT_FLOAT_EQ(rig.timer->myTime, 120.f - LevelRig::kFrame);
    EXPECT_EQ(rig.ui->totalPTS->text, "1000");
    // Every tree form, the dragon and the chosen car are hidden; the robot plays.
    for (GameObject* tree : rig.trees) EXPECT_FALSE(LevelRig::Shown(tree));
    EXPECT_FALSE(LevelRig::Shown(rig.dragon));
    EXPECT_FALSE(LevelRig::Shown(rig.cars[0]));
    EXPECT_TRUE(LevelRig::Shown(rig.robot));
    EXPECT_EQ(m.activePlayer.Get(), rig.robot);
    EXPECT_EQ(rig.map->Target(), rig.robot);
    // The robot stands on one of the start points.
    EXPECT_GE(rig.robot->transform().position().x, 100.f);
    EXPECT_FLOAT_EQ(rig.health->fillAmount(), 1.f);
    EXPECT_TRUE(LevelRig::Shown(&m.generalUI->gameObject()));
}

TEST_F(GameManagerTest, FreeModePlaysTheFirstLevelObjectWithItsOwnRules) {
    rig.SetKeys({{keys::kMode, 4}, {keys::kCurrentLevel, 5}});
    LevelOptions options;
    options.showtext = false;
    rig.Start(options);
    GameManager& m = *rig.manager;
    EXPECT_EQ(rig.caption->text, "FREE MODE ");
    EXPECT_TRUE(LevelRig::Shown(rig.badge));
    // The stored level index 5 has no effect in this mode, which plays level object 0.
    EXPECT_EQ(m.levelNo, 0);
    EXPECT_EQ(m.activeLevel.Get(), rig.levels[0]);
    // Both values replace what the fixture wrote into the level's stats, 120 s and 1000 points.
    EXPECT_FLOAT_EQ(m.targetTime, 360.f);
    EXPECT_EQ(m.levelStats->pointsToWin, 100000);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->timer));
    EXPECT_FALSE(LevelRig::Shown(m.levelbar));
    EXPECT_TRUE(LevelRig::Shown(m.freemodebar));
    // The free-mode objective is typed although the level does not show its text.
    rig.Run(1.f);
    EXPECT_EQ(rig.objective->text, "Roam free");
}

TEST_F(GameManagerTest, LevelIndexFiveSpawnsTwoSecondsAfterTheStartAndStopsHoming) {
    rig.SetKeys({{keys::kCurrentLevel, 5}});
    rig.Start();
    for (GameObject* l : rig.launchers) EXPECT_FALSE(l->GetComponent<HomingLauncher>()->homing);
    // Start's own frame counts towards the delay: 0.02 + 1.96 = 1.98 s is still short of 2 s, and
    // the next 0.04 s passes it.
    rig.Run(1.96f);
    EXPECT_TRUE(rig.GroundEnemies().empty());
    rig.Run(0.04f);
    EXPECT_EQ(rig.GroundEnemies().size(), 3u);
}

TEST_F(GameManagerTest, LevelIndexFourWaitsForTheObjectivePanel) {
    rig.SetKeys({{keys::kCurrentLevel, 4}});
    rig.Start();
    for (GameObject* l : rig.launchers) EXPECT_TRUE(l->GetComponent<HomingLauncher>()->homing);
    // Five seconds is well past the 2 s delay, so an empty scene shows that the countdown has not
    // begun while the panel is open.
    rig.Run(5.f);
    EXPECT_TRUE(rig.GroundEnemies().empty());
    rig.manager->HideInfoPanel();
    // The 2 s are counted from HideInfoPanel, so nothing has spawned at 1.98 s and the batch is
    // there at 2.02 s.
    rig.Run(1.98f);
    EXPECT_TRUE(rig.GroundEnemies().empty());
    rig.Run(0.04f);
    EXPECT_EQ(rig.GroundEnemies().size(), 3u);
}

TEST_F(GameManagerTest, AirModeBringsOneFlyingEnemyAndNoGroundEnemies) {
    rig.SetKeys({{keys::kMode, 2}, {keys::kAir, 1}});
    rig.Start();
    EXPECT_EQ(rig.manager->airmode, 1);
    // A direct call must do nothing in air mode. The single flyer comes from the delayed spawn
    // that hiding the panel sets off.
    rig.manager->SpawnEnemy();
    EXPECT_TRUE(rig.GroundEnemies().empty());
    rig.manager->HideInfoPanel();
    rig.Run(2.02f);
    EXPECT_EQ(rig.Flyers(), 1);
    EXPECT_TRUE(rig.GroundEnemies().empty());
}

TEST_F(GameManagerTest, FlyingEnemiesNeverUseTheLastAirSpawnPoint) {
    rig.Start();
    // The fixture places its three air points at z = 0, 10 and 20. Sixty spawns make it very
    // unlikely that a permitted point is missed by chance, so the set can be compared exactly.
    for (int i = 0; i < 60; ++i) rig.manager->SpawnEnemyCarAi();
    std::set<float> used;
    // The z of a flyer identifies the point it was placed on, and the name prefix tells flyers
    // from other objects.
    for (GameObject* o : SceneManager::GetActiveScene().Objects())
        if (o->name.rfind("Flyer", 0) == 0) used.insert(o->transform().position().z);
    EXPECT_EQ(used, (std::set<float>{0.f, 10.f}));
}

// The first spawn's draws, over many seeds: three distinct points, never point 0 (the
// record's initial zeros) and never the last point, the first enemy of kind 0.
TEST(GameManagerSpawnTest, FirstSpawnPlacesDistinctEnemiesAwayFromPointZeroAndTheLastPoint) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        LevelRig run;
        // Reseeding comes before Start, so draws made while the level starts follow the seed as
        // well.
        run.world.engine().Reseed(seed);
        run.Start();
        run.manager->SpawnEnemy();
        auto spawned = run.GroundEnemies();
        ASSERT_EQ(spawned.size(), 3u);
        std::set<int> points;
        for (GameObject* e : spawned) {
            const int index = e->GetComponent<SpawnLocation>()->GetIndex();
            points.insert(index);
            // Fixture point i lies at x = 10 * i, so the index recorded on the enemy has to agree
            // with where it stands; index 4 means x = 40.
            EXPECT_FLOAT_EQ(e->transform().position().x, 10.f * index);
        }
        EXPECT_EQ(points.size(), 3u) << "seed " << seed;
        // Of the six points 0 to 5, the last is excluded here and point 0 below, which leaves 1 to
        // 4 for three enemies.
        EXPECT_THAT(points, Each(Lt(5)));
        EXPECT_FALSE(points.contains(0));
        EXPECT_EQ(spawned[0]->name, "classic0");
        EXPECT_EQ(run.manager->spawnedEnemy[2].Get(), &spawned[2]->transform());

        // The second call adds a single enemy, from 3 to 4, and alwaysActiveEnemies, set to 3 by
        // the fixture, then reads 1.
        run.manager->SpawnEnemy();
        EXPECT_EQ(run.GroundEnemies().size(), 4u);
        EXPECT_EQ(run.manager->alwaysActiveEnemies, 1);
    }
}

TEST_F(GameManagerTest, SpawnWithoutAFreePointStopsWithALogLine) {
    LevelOptions options;
    options.spawnPoints = 3;  // candidates 0 and 1; 0 is in the record
    rig.Start(options);
    // The first enemy takes point 1, the one candidate left. The second finds none, so the search
    // has to give up with a log line instead of drawing for ever.
    rig.manager->SpawnEnemy();
    EXPECT_EQ(rig.GroundEnemies().size(), 1u);
    EXPECT_TRUE(rig.world.Logged("no free spawn point"));
}

TEST_F(GameManagerTest, AdvancedModeSpawnsFromTheVariantsSet) {
    rig.SetKeys({{keys::kMode, 3}, {keys::kAdvanced, 2}});
    rig.Start();
    rig.manager->SpawnEnemy();
    // The stored variant counts from zero: 2 selects the third advanced list, whose templates are
    // named with the prefix "advC".
    for (GameObject* e : rig.GroundEnemies()) EXPECT_EQ(e->name.substr(0, 4), "advC");
}

TEST_F(GameManagerTest, SingleReplacementRespectsTheLiveCountAndItsLatch) {
    rig.Start();
    GameManager& m = *rig.manager;
    m.num = 3;  // as many alive as kept active
    m.SpawnEnemyOnce(0);
    EXPECT_TRUE(rig.GroundEnemies().empty());
    // The latch closes even though nothing was spawned. Whoever wants another replacement has to
    // clear spOnce first, as this test does further down.
    EXPECT_TRUE(m.spOnce);
    m.num = 0;
    m.SpawnEnemyOnce(0);  // latched
    EXPECT_TRUE(rig.GroundEnemies().empty());
    m.spOnce = false;
    m.SpawnEnemyOnce(0);
    auto spawned = rig.GroundEnemies();
    ASSERT_EQ(spawned.size(), 1u);
    // spawnCounter keeps the index of the chosen point, which is also written to the enemy's
    // SpawnLocation.
    EXPECT_EQ(spawned[0]->GetComponent<SpawnLocation>()->GetIndex(), m.spawnCounter);
    EXPECT_LT(m.spawnCounter, 5);
}

TEST_F(GameManagerTest, HitsLowerTheBarAndTheFirstDropToZeroDefeatsOnce) {
    rig.Start();
    GameManager& m = *rig.manager;
    // From a full 100, hits of 40, 40 and 20 leave 60, 20 and 0, and the bar shows these as
    // fractions of 100.
    const float expected[] = {0.6f, 0.2f, 0.f, 0.f};
    const float hits[] = {40.f, 40.f, 20.f, 30.f};
    for (int i = 0; i < 3; ++i) {
        m.ReducePlayerHealth(hits[i]);
        EXPECT_NEAR(rig.health->fillAmount(), expected[i], 1e-5f);
        EXPECT_TRUE(LevelRig::Shown(rig.warning));
    }
    EXPECT_TRUE(m.gameOver);
    // deadOnce reads false once health has reached zero. In this state the fourth hit must not
    // schedule another defeat.
    EXPECT_FALSE(m.deadOnce);
    rig.Run(2.02f);
    EXPECT_FALSE(LevelRig::Shown(rig.warning));  // 2 s after the last hit
    m.ReducePlayerHealth(hits[3]);  // the fourth hit: only the bar and the warning
    // Health itself is not clamped and runs on to 0 - 30 = -30.
    EXPECT_FLOAT_EQ(m.playerHealth, -30.f);
    EXPECT_TRUE(LevelRig::Shown(rig.warning));
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    rig.Run(0.5f);  // 2.52 s after the third hit
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoseDialouge));
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
    rig.Run(5.f);  // frozen: the fourth hit scheduled no second defeat
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
}

TEST_F(GameManagerTest, DefeatComesTwoPointFiveSecondsAfterTheFatalHit) {
    rig.Start();
    rig.manager->ReducePlayerHealth(100.f);
    rig.Run(2.48f);
    EXPECT_FALSE(LevelRig::Shown(rig.ui->LoseDialouge));
    rig.Run(0.04f);
    EXPECT_TRUE(LevelRig::Shown(rig.ui->LoseDialouge));
    // The lose dialog stops game time, so delays counted in scaled time stand still from here on.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
}

TEST_F(GameManagerTest, TransformationSwapsTheFormAfterThreeSeconds) {
    rig.Start();
    GameManager& m = *rig.manager;
    rig.robot->transform().SetPosition({1.f, 2.f, 3.f});
    m.Transformation(0);
    EXPECT_FALSE(LevelRig::Shown(&m.generalUI->gameObject()));
    EXPECT_FALSE(LevelRig::Shown(rig.robot));
    EXPECT_TRUE(LevelRig::Shown(rig.model));
    // The active player and the minimap target change within the call, while the car itself stays
    // hidden until the 3 s are over.
    EXPECT_EQ(m.activePlayer.Get(), rig.cars[0]);
    EXPECT_EQ(rig.map->Target(), rig.cars[0]);
    // One frame lets the animator take up the trigger and enter its new state.
    rig.world.Step(LevelRig::kFrame);
    EXPECT_EQ(rig.model->GetComponent<Animator>()->CurrentStateName(), "Forward");
    // Together with the single step above this makes 2.96 s, and the following 0.04 s completes
    // the 3 s.
    rig.Run(2.94f);
    EXPECT_FALSE(LevelRig::Shown(rig.cars[0]));
    rig.Run(0.04f);
    EXPECT_TRUE(LevelRig::Shown(rig.cars[0]));
    EXPECT_TRUE(LevelRig::Shown(m.torvo_Camera));
    EXPECT_TRUE(LevelRig::Shown(m.torvo_Canvas));
    EXPECT_FALSE(LevelRig::Shown(rig.model));
    EXPECT_TRUE(LevelRig::Shown(&m.generalUI->gameObject()));
    // The car appears where the robot stood when the change was requested.
    EXPECT_EQ(rig.cars[0]->transform().position(), glm::vec3(1.f, 2.f, 3.f));

    m.Transformation(1);
    EXPECT_EQ(m.activePlayer.Get(), rig.robot);
    rig.Run(3.02f);
    EXPECT_TRUE(LevelRig::Shown(rig.robot));
    EXPECT_TRUE(LevelRig::Shown(m.robotCamera));
    EXPECT_FALSE(LevelRig::Shown(rig.cars[0]));
}

TEST_F(GameManagerTest, DragonSetsNoTriggerAndTheBusStandsOneUnitAboveTheModel) {
    rig.Start();
    GameManager& m = *rig.manager;
    m.Transformation(2);
    rig.Run(0.1f);
    // The model has a trigger for Forward and one for Reverse. With neither set its animator stays
    // in the first state.
    EXPECT_EQ(rig.model->GetComponent<Animator>()->CurrentStateName(), "Idle");
    rig.Run(3.f);
    EXPECT_TRUE(LevelRig::Shown(rig.dragon));
    // Returns to the robot first, so that the bus change starts from a robot whose position the
    // test has chosen.
    m.Transformation(3);
    rig.Run(3.02f);
    rig.robot->transform().SetPosition({5.f, 0.f, 5.f});
    m.Transformation(6);
    rig.Run(3.02f);
    EXPECT_TRUE(LevelRig::Shown(rig.bus));
    EXPECT_EQ(rig.bus->transform().position(), glm::vec3(5.f, 1.f, 5.f));
}

enum class Form { Robot, Car, Dragon, Tree, Bus };

// Gives the scene object behind a form. Cars and trees stand for their entry 0, the one in play
// when no selection key is stored.
GameObject* FormOf(const LevelRig& rig, Form form) {
    switch (form) {
        case Form::Robot: return rig.robot;
        case Form::Car: return rig.cars[0];
        case Form::Dragon: return rig.dragon;
        case Form::Tree: return rig.trees[0];
        case Form::Bus: return rig.bus;
    }
    // Each enumerator returns above, so this is reached only by a value outside the enum.
    return nullptr;
}

// One row of the table. CarToRobot, for example, has before = 0, which first turns the robot into
// the car; index 1 is then called, and both active and shown are Robot.
struct TransformationCase {
    std::string name;
    int index;
    std::optional<int> before;  // a transformation finished first, to start in its form
    Form active;                // the active player (and minimap target) right after the call
    Form shown;                 // the form in play 3 s later
};

// GameManagerTest is already a gtest fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class TransformationTest : public GameManagerTest,
                           public ::testing::WithParamInterface<TransformationCase> {};

// Even indices 0 to 6 lead from the robot to a form and the odd ones back. An index outside 0 to 7
// still hides the UI and brings it back after 3 s, but the player stays as it was.
TEST_P(TransformationTest, MovesThePlayerOnlyForTheEightFormIndices) {
    const TransformationCase& c = GetParam();
    rig.Start();
    GameManager& m = *rig.manager;
    if (c.before) {
        m.Transformation(*c.before);
        // Outlasts the 3 s change, so the one under test does not overlap with it.
        rig.Run(3.02f);
    }
    m.Transformation(c.index);
    EXPECT_FALSE(LevelRig::Shown(&m.generalUI->gameObject()));
    EXPECT_EQ(m.activePlayer.Get(), FormOf(rig, c.active));
    EXPECT_EQ(rig.map->Target(), FormOf(rig, c.active));
    rig.Run(3.02f);
    EXPECT_TRUE(LevelRig::Shown(&m.generalUI->gameObject()));
    EXPECT_FALSE(LevelRig::Shown(rig.model));
    for (Form form : {Form::Robot, Form::Car, Form::Dragon, Form::Tree, Form::Bus})
        EXPECT_EQ(LevelRig::Shown(FormOf(rig, form)), form == c.shown) << static_cast<int>(form);
    EXPECT_EQ(m.activePlayer.Get(), FormOf(rig, c.shown));
}

// The last two rows lie below and above the valid range. The lambda makes each row's name part of
// the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    GameManagerTest, TransformationTest,
    ::testing::Values(TransformationCase{"RobotToCar", 0, {}, Form::Car, Form::Car},
                      TransformationCase{"CarToRobot", 1, 0, Form::Robot, Form::Robot},
                      TransformationCase{"RobotToDragon", 2, {}, Form::Dragon, Form::Dragon},
                      TransformationCase{"DragonToRobot", 3, 2, Form::Robot, Form::Robot},
                      TransformationCase{"RobotToTree", 4, {}, Form::Tree, Form::Tree},
                      TransformationCase{"TreeToRobot", 5, 4, Form::Robot, Form::Robot},
                      TransformationCase{"RobotToBus", 6, {}, Form::Bus, Form::Bus},
                      TransformationCase{"BusToRobot", 7, 6, Form::Robot, Form::Robot},
                      TransformationCase{"MinusOneOnlyBlinksTheUi", -1, {}, Form::Robot,
                                         Form::Robot},
                      TransformationCase{"NineAsTheCarOnlyBlinksTheUi", 9, 0, Form::Car,
                                         Form::Car}),
    [](const ::testing::TestParamInfo<TransformationCase>& info) { return info.param.name; });

TEST_F(GameManagerTest, ASecondRequestWithinThreeSecondsFinishesTheLatestIndexTwice) {
    rig.Start();
    GameManager& m = *rig.manager;
    m.Transformation(0);
    rig.Run(1.f);
    m.Transformation(6);
    // The first timer is due 3 s after the first call, and 1 + 2.02 = 3.02 s. It finishes
    // whichever index is current when it fires, so the bus appears after about 2 s instead of 3
    // and the car is never shown.
    rig.Run(2.02f);  // the first timer: finishing step of the bus
    EXPECT_TRUE(LevelRig::Shown(rig.bus));
    EXPECT_FALSE(LevelRig::Shown(rig.cars[0]));
    EXPECT_TRUE(LevelRig::Shown(&m.generalUI->gameObject()));
    EXPECT_EQ(m.activePlayer.Get(), rig.bus);
    // Now 4.02 s after the first call and 3.02 s after the second, so the second timer has fired
    // too. Repeating the finishing step has to leave the bus in play.
    rig.Run(1.f);  // the second timer: the bus again
    EXPECT_TRUE(LevelRig::Shown(rig.bus));
    EXPECT_FALSE(LevelRig::Shown(rig.cars[0]));
}

TEST_F(GameManagerTest, ObjectiveTextIsTypedOneLetterPerStepOfGameTime) {
    LevelOptions options;
    options.showtext = true;
    options.message = "ABCDEFGHIJ";
    rig.Start(options);  // the box opened during this first frame's Start
    EXPECT_TRUE(LevelRig::Shown(rig.manager->Levelinfopanel));
    // Nine letters in 0.36 s make one letter per 0.04 s, or two frames of the rig.
    rig.Run(0.36f);
    EXPECT_EQ(rig.objective->text, "ABCDEFGHI");
    rig.world.SetTimeScale(0.f);  // paused: typing stands still
    rig.Run(1.f);
    EXPECT_EQ(rig.objective->text, "ABCDEFGHI");
    rig.world.SetTimeScale(1.f);
    rig.Run(0.04f);  // 0.4 s of game time after the box opened
    EXPECT_EQ(rig.objective->text, "ABCDEFGHIJ");
    // The sound is played once per letter, and the paused second must not have added a play.
    EXPECT_EQ(Audio::PlayCount("letter"), 10);
}

TEST_F(GameManagerTest, PromptHidesAfterTwoPointFiveSeconds) {
    rig.Start();
    rig.manager->Promptmessage("Boost ready");
    EXPECT_EQ(rig.manager->messagetext->text, "Boost ready");
    rig.Run(2.48f);
    EXPECT_TRUE(LevelRig::Shown(rig.manager->messageprompt));
    rig.Run(0.04f);
    EXPECT_FALSE(LevelRig::Shown(rig.manager->messageprompt));
}

TEST_F(GameManagerTest, OperationsAreReachableByName) {
    rig.Start();
    // Operations are looked up by a string, so the compiler does not notice when a name here and
    // the registered one drift apart.
    rig.manager->CallOperation("Promptmessage", std::string("Hi"));
    EXPECT_EQ(rig.manager->messagetext->text, "Hi");
    rig.manager->Invoke("StopWarning", 0.f);
    EXPECT_TRUE(rig.manager->CallOperation("Transformation", 4));
    EXPECT_EQ(rig.manager->activePlayer.Get(), rig.trees[0]);
}

// Damaged saves: the level plays on with what exists and names the key once.
struct BadKeyCase {
    const char* key;
    int value;
};

class BadSaveTest : public ::testing::TestWithParam<BadKeyCase> {
protected:
    LevelRig rig;
};

TEST_P(BadSaveTest, PlaysOnAndNamesTheKeyOnce) {
    const BadKeyCase c = GetParam();
    rig.store().SetInt(c.key, c.value);
    rig.Start();
    GameManager& m = *rig.manager;
    // Goes out to the car, dragon, tree and bus in turn and back to the robot after each, for
    // example 4 and then 5 for the tree. A bad key thus gets repeated chances to be reported.
    for (int form = 0; form < 8; form += 2) {
        m.Transformation(form);
        rig.Run(3.1f);
        m.Transformation(form + 1);
        rig.Run(3.1f);
    }
    m.SpawnEnemy();
    rig.ui->AddToReward(10, 0);
    rig.Run(2.f);
    EXPECT_TRUE(m.activePlayer);
    EXPECT_TRUE(LevelRig::Shown(rig.robot));
    // For the first case the fragment is "VehicleIndex" 9, with the quotes around the key. However
    // often the value is used, exactly one log line may contain it.
    EXPECT_EQ(rig.LogLinesWith(std::string("\"") + c.key + "\" " + std::to_string(c.value)), 1);
}

// Values miss the range on both sides: car 9 of four, tree -1, level 40 of nineteen, and level -3.
INSTANTIATE_TEST_SUITE_P(KeysOutOfRange, BadSaveTest,
                         ::testing::Values(BadKeyCase{"VehicleIndex", 9}, BadKeyCase{"TreeIndex", -1},
                                           BadKeyCase{"CurrentLevel", 40}, BadKeyCase{"mode", 7},
                                           BadKeyCase{"CurrentLevel", -3}));

TEST_F(GameManagerTest, ALevelCounterPastTheLastLevelPlaysTheLastOne) {
    rig.SetKeys({{keys::kCurrentLevel, 40}});
    rig.Start();
    EXPECT_EQ(rig.manager->activeLevel.Get(), rig.levels.back());
    // Index 40 is cut to the last of the 19 levels, index 18, and the caption counts from one.
    EXPECT_EQ(rig.manager->levelNo, 18);
    EXPECT_EQ(rig.caption->text, "LEVEL: 19");
}

TEST_F(GameManagerTest, AMissingCarRefusesTheTransformationAndKeepsTheRobot) {
    rig.SetKeys({{keys::kVehicleIndex, 9}});
    rig.Start();
    // No time passes after this call. The refusal has to come before anything is hidden, or the UI
    // and the robot would already be gone at the checks below.
    rig.manager->Transformation(0);
    EXPECT_EQ(rig.manager->activePlayer.Get(), rig.robot);
    EXPECT_TRUE(LevelRig::Shown(rig.robot));
    EXPECT_TRUE(LevelRig::Shown(&rig.manager->generalUI->gameObject()));
    EXPECT_FALSE(LevelRig::Shown(rig.model));
}

}  // namespace
}  // namespace rf::test

namespace rf::test {
namespace {

TEST_F(GameManagerTest, TheMinimapFollowsTheActivePlayerAndShowsItsMarkers) {
    rig.Start();
    auto& markerObject = GameObject::Create("EnemyMarker");
    auto& marker = markerObject.AddComponent<MiniMapMarker>();
    rig.cars[0]->transform().SetPosition({7.f, 0.f, 9.f});
    rig.manager->Transformation(0);
    // The map takes its centre from its target during a frame, so one has to pass after the
    // change.
    rig.world.Step(LevelRig::kFrame);
    EXPECT_EQ(rig.map->center(), glm::vec3(7.f, 0.f, 9.f));  // already the car, still hidden
    EXPECT_EQ(rig.map->VisibleMarkers().size(), 1u);
    marker.Hide();
    EXPECT_TRUE(rig.map->VisibleMarkers().empty());
    marker.Show();
    EXPECT_TRUE(marker.IsShown());
    // Hiding takes effect at once, whereas removal is checked after a further frame, when the
    // component is gone from its object.
    marker.Remove();
    rig.world.Step(LevelRig::kFrame);
    EXPECT_TRUE(rig.map->VisibleMarkers().empty());
    EXPECT_EQ(markerObject.GetComponent<MiniMapMarker>(), nullptr);
}

}  // namespace
}  // namespace rf::test
