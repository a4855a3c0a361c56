/*
 * Exercises a ground robot enemy inside the loaded level: taking damage and paying for its death,
 * choosing between chasing and shooting, aiming, noticing, patrolling, being electrocuted and
 * idling. A test spawns a robot, usually steps the world once so its components start, then either
 * calls a component's method by hand or lets the world run. Results are read from the state the
 * components share: animator parameters, the navigation agent, the manager's counters, the points
 * in the UI and the log. Destruction takes effect at a later step, so a robot that has just died
 * can still be read until then.
 */
#include "enemies/EnemyRobotShooter.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ui/Image.h"
#include "enemies/EnemyFixture.h"
#include "platform/physics/SphereCollider.h"

namespace rf::test {
namespace {

class EnemyRobotTest : public EnemyTest {
protected:
    // LoadLevel uses an ASSERT macro, which returns only from LoadLevel itself. Because the call
    // is made in SetUp, GoogleTest sees the fatal failure and skips the test body instead of
    // running it without a level.
    void SetUp() override { LoadLevel(); }
};

// Damage counts only once isTarget is set, so the first 1000 points change neither the health nor
// the bar. Later two lethal hits arrive with no step between them, while the dead robot still
// exists, and the second must change nothing.
TEST_F(EnemyRobotTest, DamageBeforeNoticeIsIgnoredAndTwoLethalHitsInAFramePayOnce) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyFireGroundedRobot& health = Health(enemy);
    const float full = health.enemyHealth;
    health.ReduceEnemyHealth(1000.f);
    EXPECT_EQ(health.enemyHealth, full);
    EXPECT_EQ(health.healthSlider->fillAmount(), 1.f);
    EXPECT_EQ(manager().num, 1);

    Shooter(enemy).isTarget = true;
    // Half of the full health is left, so the bar reads (full - full / 2) / full = 0.5.
    health.ReduceEnemyHealth(full / 2.f);
    EXPECT_FLOAT_EQ(health.healthSlider->fillAmount(), 0.5f);

    // Count matches name prefixes, so the number is taken beforehand and the check looks for
    // exactly one more.
    const int wrecksBefore = Count(enemy.name + "_Wreck");
    health.ReduceEnemyHealth(1000.f);
    health.ReduceEnemyHealth(1000.f);
    EXPECT_TRUE(health.dead);
    EXPECT_EQ(ui().currentPoints, EnemyFireGroundedRobot::kReward);
    EXPECT_EQ(Count(enemy.name + "_Wreck"), wrecksBefore + 1);
    EXPECT_EQ(Count("Explosion_"), 1);
    // Counted out once; the reward's first spawn brought the level's starting robots.
    EXPECT_EQ(manager().num, static_cast<int>(LiveRobots().size()));
    // Read before the next step, which destroys the robot and its animator with it.
    EXPECT_EQ(Anim(enemy).GetBool("Shoot"), false);
    // A Ref turns false when its object is destroyed, whereas the plain reference must not be used
    // after the step below.
    Ref<GameObject> gone = &enemy;
    world.Step(0.02f);
    EXPECT_FALSE(gone);
}

// The attack step, run by hand with the enemy and its target placed exactly.
struct Range {
    const char* name;
    // A multiple of the shooter's distancevalue, not a length: 0.5 stands at half that distance.
    float distance;
    bool chases;
    bool shoots;
};

class AttackRangeTest : public EnemyRobotTest, public ::testing::WithParamInterface<Range> {};

// Both limits are strict. Nearer than distancevalue shoots, farther chases, and at exactly that
// distance nothing is written, so the values set before the call must still be there.
TEST_P(AttackRangeTest, ChasesBeyondShootsWithinAndDoesNeitherExactlyAtTheDistance) {
    const Range r = GetParam();
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    Animator& anim = Anim(enemy);
    shooter.isTarget = true;
    // Placed again because the step may have moved the robot. Both stand at the same y and z, so
    // the distance is the x difference alone, and the exact case needs 20 + distancevalue - 20 to
    // give distancevalue back in float arithmetic.
    enemy.transform().SetPosition({20, 0, 20});
    PlacePlayer({20 + shooter.distancevalue * r.distance, 0, 20});
    // No step follows that could choose the target, so it is set by hand.
    shooter.playerTarget = &Player().transform();
    anim.SetBool("StartWalk", false);
    // A marker value that neither branch writes: chasing gives 1 and shooting gives 0, so finding
    // 0.5 afterwards shows that neither ran.
    anim.SetFloat("Move", 0.5f);
    const float walkSpeed = shooter.agent->speed();
    shooter.AttackPlayer();
    EXPECT_EQ(shooter.timetrack, r.chases);
    EXPECT_EQ(anim.GetBool("StartWalk"), r.chases);
    EXPECT_EQ(anim.GetBool("Shoot"), r.shoots);
    EXPECT_EQ(anim.GetFloat("Move"), r.chases ? 1.f : r.shoots ? 0.f : 0.5f);
    EXPECT_EQ(shooter.agent->speed(), r.chases ? 10.f : walkSpeed);
}

// The lambda gives each case its test name suffix, which GoogleTest needs to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Distances, AttackRangeTest,
                         ::testing::Values(Range{"within", 0.5f, false, true},
                                           Range{"beyond", 1.5f, true, false},
                                           Range{"exactly", 1.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyRobotTest, ElectrocutedEnemyOnlyStopsShooting) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    Animator& anim = Anim(enemy);
    shooter.isTarget = true;
    PlacePlayer({40, 0, 20});  // out of range: a normal step would chase
    shooter.playerTarget = &Player().transform();
    anim.SetBool("Electricuted", true);
    // Shoot starts true so that clearing it can be seen. A chase would set StartWalk and timetrack
    // and change the speed, so those checks show that the step ends before it gets that far.
    anim.SetBool("Shoot", true);
    anim.SetBool("StartWalk", false);
    const float walkSpeed = shooter.agent->speed();
    shooter.AttackPlayer();
    EXPECT_FALSE(anim.GetBool("Shoot"));
    EXPECT_FALSE(anim.GetBool("StartWalk"));
    EXPECT_FALSE(shooter.timetrack);
    EXPECT_EQ(shooter.agent->speed(), walkSpeed);
}

// The player stands 6 units away, within shooting distance throughout, so the phases change by the
// timer alone.
TEST_F(EnemyRobotTest, ShootingAndReloadingLastUntilTheFirstStepPastTwoAndAHalfSeconds) {
    PlacePlayer({20, 0, 26});
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    Shooter(enemy).isTarget = true;
    Animator& anim = Anim(enemy);
    std::string phases;
    // Puts the samples midway between the one-second steps, where a frame more or less cannot
    // change them. Those at 1.5, 2.5 and 3.5 s read S, those at 4.5, 5.5 and 6.5 s read R, and the
    // last two read S again.
    world.Run(0.5f);
    for (int second = 1; second <= 8; ++second) {
        world.Run(1.f);
        // Shoot is looked at first, so S wins if both flags are set; a dash marks neither.
        phases += anim.GetBool("Shoot") ? 'S' : anim.GetBool("Reloading") ? 'R' : '-';
    }
    // Steps at 1 s, 2 s, ...: the timer passes 2.5 s before the step at 3 s, which
    // starts reloading from the next step; reloading ends at the step at 6 s.
    EXPECT_EQ(phases, "SSSRRRSS");
    EXPECT_LT(manager().playerHealth, 100.f);  // the shots of the shoot clip landed
}

// The placing is that of the shooting test above, so only gameOver keeps the robot from firing.
TEST_F(EnemyRobotTest, AfterTheGameIsOverEveryStepClearsShoot) {
    PlacePlayer({20, 0, 26});
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    Shooter(enemy).isTarget = true;
    manager().gameOver = true;
    for (int i = 0; i < 4; ++i) {
        world.Run(1.f);
        EXPECT_FALSE(Anim(enemy).GetBool("Shoot"));
    }
    // Count sees only bullets still present at the end; the untouched health covers those that
    // would already have hit.
    EXPECT_EQ(Count("EnemyBullet"), 0);
    EXPECT_EQ(manager().playerHealth, 100.f);
}

// A form with `children` children, named as the player's forms are.
GameObject& Form(const char* name, int children) {
    GameObject& form = GameObject::Create(name);
    // Children are attached in order, so GetChild(i) returns the part whose name ends in i.
    for (int i = 0; i < children; ++i)
        GameObject::Create(std::string(name) + "_part" + std::to_string(i), &form.transform());
    return form;
}

TEST_F(EnemyRobotTest, AimsAtTheChildThatTheFormsNameChooses) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    struct Case {
        const char* name;
        int child;  // -1: the form itself
    };
    for (const Case c : {Case{"Tree_1", 6}, Case{"Tree_2", 5}, Case{"Tree_3", 5}, Case{"Car1", 2},
                         Case{"Car3", 2}, Case{"Dragon", -1}}) {
        SCOPED_TRACE(c.name);
        GameObject& form = Form(c.name, 8);
        Transform* expected = c.child < 0 ? &form.transform() : form.transform().GetChild(c.child);
        // The form is swapped directly, and one step is enough for the shooter to aim again. Eight
        // children leave room for the highest index used, 6.
        manager().activePlayer = &form;
        world.Step(0.02f);
        EXPECT_EQ(shooter.playerTarget.Get(), expected);
        // Destruction takes effect in the step below, so this form is gone before the next case
        // makes its own.
        Destroy(&form);
        world.Step(0.02f);
    }
    // A form without the child is aimed at itself, and that is said once.
    GameObject& bare = Form("Car2", 1);
    manager().activePlayer = &bare;
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(shooter.playerTarget.Get(), &bare.transform());
    EXPECT_TRUE(world.Logged("child 2 of Car2"));
}

TEST_F(EnemyRobotTest, NoticingTheCarFormAimsAtItsChildAndFiresOnce) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    GameObject& car = Form("Car1", 4);
    car.tag = "Player";
    auto& box = car.AddComponent<CapsuleCollider>();
    // The handler is called directly, so no overlap has to be arranged. The name Car1 chooses
    // child 2, as in the aiming test.
    shooter.OnTriggerEnter(box);
    EXPECT_TRUE(shooter.isTarget);
    EXPECT_TRUE(shooter.isWalker);
    EXPECT_EQ(shooter.playerTarget.Get(), car.transform().GetChild(2));
    EXPECT_FALSE(enemy.GetComponent<SphereCollider>()->enabled());
    shooter.OnTriggerExit(box);
    EXPECT_FALSE(shooter.isTarget);
}

TEST_F(EnemyRobotTest, PatrolKeepsASinglePointAndStandsWithoutAny) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    GameObject& only = GameObject::Create("OnlyPoint");
    only.transform().SetPosition({21, 0, 21});  // within reach: a redraw is due
    // With one point a redraw can only give 0 again; a draw that insisted on a different index
    // would never end.
    shooter.wayPoint.wP = {&only.transform()};
    shooter.WalkingWayPoints();
    EXPECT_EQ(shooter.random, 0);
    EXPECT_TRUE(Anim(enemy).GetBool("StartWalk"));
    EXPECT_NEAR(glm::distance(shooter.agent->destination(), only.transform().position()), 0.f, 0.6f);

    // StartWalk was just seen true, so finding it false shows that an empty list stops the robot
    // rather than leaving it as it was.
    shooter.wayPoint.wP.clear();
    shooter.WalkingWayPoints();
    EXPECT_FALSE(Anim(enemy).GetBool("StartWalk"));
}

TEST_F(EnemyRobotTest, PatrolsTheSpawnPointsOnTheNavmesh) {
    GameObject& enemy = SpawnRobot(0, {30, 0, 30});
    const glm::vec3 start = enemy.transform().position();
    world.Run(6.f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    EXPECT_EQ(shooter.wayPoint.wP.size(), static_cast<size_t>(manager().spawnPoints->childCount()));
    EXPECT_TRUE(shooter.agent->isOnNavMesh());
    EXPECT_GT(glm::distance(enemy.transform().position(), start), 5.f);
    EXPECT_FALSE(world.Logged("not on the navigation mesh"));
}

TEST_F(EnemyRobotTest, KnockDownByElectrocutionThrowsTheRobotAndCostsIt500) {
    GameObject& enemy = SpawnRobot(1, {20, 0, 20});
    world.Step(0.02f);
    Shooter(enemy).isTarget = true;
    Health(enemy).enemyHealth = 800.f;
    Health(enemy).totalhealth = 800.f;
    Anim(enemy).SetBool("Electricuted", true);
    world.Run(1.f);  // the knock-down clip's event
    // With the agent off and the body no longer kinematic, physics moves the robot and navigation
    // does not hold it in place.
    EXPECT_FALSE(Shooter(enemy).agent->enabled());
    EXPECT_FALSE(Shooter(enemy).rgb->isKinematic());
    // 800 - 500 = 300; the robot was given enough health to survive the knock-down.
    EXPECT_FLOAT_EQ(Health(enemy).enemyHealth, 300.f);
}

TEST_F(EnemyRobotTest, IdleBlendsAHundredthAFrameHoldsEightSecondsThenDrawsAgain) {
    GameObject& enemy = SpawnRobot(1, {20, 0, 20});
    EnemyRobotMover& mover = *enemy.GetComponent<EnemyRobotMover>();
    world.Step(0.02f);  // Start: the blend begins with variant 0, already reached
    mover.random = 2;
    world.Run(7.f);  // still holding variant 0
    EXPECT_EQ(Anim(enemy).GetFloat("Idle"), 0.f);
    world.Run(1.2f);  // the hold ends with a new draw, which replaces the 2 set meanwhile
    const int drawn = mover.random;
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, mover.maxIdleAnim);
    world.Run(0.5f);  // 25 frames: a quarter of a variant
    // A draw of 0 leaves the blend where it already is, so the quarter applies to higher variants
    // only.
    if (drawn > 0) {
        EXPECT_NEAR(Anim(enemy).GetFloat("Idle"), 0.25f, 0.03f);
    }
    // At a hundredth a frame and 0.02 s a frame, one variant takes 100 frames or 2 s, so a draw of
    // 2 needs 4 s. The cast below truncates: a blend stuck at 1.99 would read 1 and fail.
    world.Run(2.f * static_cast<float>(drawn) + 0.1f);
    EXPECT_EQ(static_cast<int>(Anim(enemy).GetFloat("Idle")), drawn);
    EXPECT_EQ(Anim(enemy).CurrentStateName(), "Idle_" + std::to_string(drawn));
}

TEST_F(EnemyRobotTest, BulletWithoutABodyAndMissingMuzzlesAreSkippedWithALogLine) {
    GameObject& enemy = SpawnRobot(0, {20, 0, 20});
    world.Step(0.02f);
    EnemyRobotShooter& shooter = Shooter(enemy);
    shooter.bulletParticle = {"Bodiless", [] () -> GameObject& { return GameObject::Create("Bodiless"); }};
    shooter.EnemyShoot();
    EXPECT_TRUE(world.Logged("has no rigid body"));
    shooter.bulletDoubleSpawnPoint.clear();
    shooter.DoubleGallop();
    EXPECT_TRUE(world.Logged("double muzzle: no entry 0"));
    shooter.bulletParticle = {};
    shooter.EnemyShoot();
    EXPECT_TRUE(world.Logged("no bullet to shoot"));
    // A copy has to be made before its missing body can be noticed; its removal takes effect in
    // this step.
    world.Step(0.02f);
    EXPECT_EQ(Count("Bodiless"), 0);
}

// The explosion and the wreck are optional: each missing one costs a log line, and the reward is
// still the full 500.
TEST_F(EnemyRobotTest, DeathWithoutExplosionsOrWreckStillPays) {
    GameObject& enemy = SpawnRobot(2, {20, 0, 20});
    world.Step(0.02f);
    Shooter(enemy).isTarget = true;
    Health(enemy).Effectblast.clear();
    Health(enemy).destroyedEnemy = {};
    Health(enemy).ReduceEnemyHealth(1000.f);
    EXPECT_EQ(ui().currentPoints, 500);
    EXPECT_TRUE(world.Logged("Effectblast: no entry 0"));
    EXPECT_TRUE(world.Logged("no wreck set"));
}

}  // namespace
}  // namespace rf::test
