/*
 * Covers the enemies that drive or fly, the missiles and plasma that hurt the player, and vehicles
 * and emplacements that can be destroyed. Trigger handlers are called by hand with a chosen
 * collider, so a contact happens at an exact moment and its cost shows at once in the manager's
 * playerHealth. Damage goes in through ReduceEnemyHealth, often twice with no step between, to
 * show that one death pays, explodes and spawns once. The level is loaded anew for each test, so
 * the expected totals count from 100 health and 0 points.
 */
#include "enemies/CarDamageAi.h"
#include "enemies/CarDamageNew.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyFixture.h"
#include "enemies/EnemyMissileObject.h"
#include "enemies/EnemyMissileObject_1.h"
#include "enemies/EnemyProjectileMoveScript.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/LookAtRotator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/EnemyPrefabs.h"

namespace rf::test {
namespace {

class EnemyVehicleTest : public EnemyTest {
protected:
    // A fatal failure while loading, raised here in SetUp, keeps the test body from running.
    void SetUp() override { LoadLevel(); }

    GameObject& Spawn(const Prefab& prefab, glm::vec3 at) {
        // glm takes w first, so this quaternion is no rotation and the copy faces +Z.
        GameObject* copy = Instantiate(prefab, at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(copy, nullptr);
        return *copy;
    }
    // Fliers and enemy cars standing in the scene's root (the ones in level objects
    // are not counted).
    static int Chasers() {
        int n = 0;
        // A destroyed enemy stays in the scene until a later step, so the dead flag is what takes
        // it out of the count at once. The parent check leaves out those that belong to level
        // objects.
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (auto* h = o->GetComponent<CarDamageAi>(); h && !h->dead && !o->transform().parent()) ++n;
        return n;
    }
};

// The target is taken once at the start. A change of the player's form does not alter it; only
// SetTarget makes the car look at the active form again.
TEST_F(EnemyVehicleTest, CarKeepsChasingTheFormItStartedWithUntilSetTarget) {
    GameObject& car = Spawn(enemy_prefabs::EnemyCar("TestCar", glm::vec4(1.f)), {0, 0, 50});
    world.Run(0.5f);
    EnemyCarAI& ai = *car.GetComponent<EnemyCarAI>();
    ASSERT_TRUE(ai.Navigator->isOnNavMesh());
    EXPECT_EQ(ai.TargetPlayer.Get(), &Player().transform());
    EXPECT_NEAR(glm::distance(ai.Navigator->destination(), Player().transform().position()), 0.f, 0.6f);

    manager().Transformation(0);  // robot to car: the robot is hidden at once
    // Long enough for the change of form to finish, after which activePlayer is the car form.
    world.Run(3.5f);
    GameObject& carForm = *manager().activePlayer;
    ASSERT_NE(&carForm, &Player());
    // The hidden robot does not move, so a car still chasing it keeps this destination to the last
    // bit, and exact equality can be asked for even though the car form moves away.
    const glm::vec3 before = ai.Navigator->destination();
    carForm.transform().SetPosition({30, 0, 0});
    world.Run(0.5f);
    EXPECT_EQ(ai.TargetPlayer.Get(), &Player().transform());
    EXPECT_EQ(ai.Navigator->destination(), before);

    ai.SetTarget();
    // Gives the car time to hand the new target's position to its agent.
    world.Run(0.2f);
    EXPECT_EQ(ai.TargetPlayer.Get(), &carForm.transform());
    EXPECT_NEAR(glm::distance(ai.Navigator->destination(), glm::vec3(30, 0, 0)), 0.f, 0.6f);
}

struct Flier {
    const char* name;
    int kind;  // FlyingEnemy index: 0 the droid, 1 the hover car
    // Selects the expectations: a droid has no front wheels to check and gets no flying
    // replacement, but its death brings ground robots.
    bool droid;
};

class FlierTest : public EnemyVehicleTest, public ::testing::WithParamInterface<Flier> {};

// Follows one flier through its whole fight: entering halts it, staying fires at a limited rate,
// leaving sets it moving again, and death pays once and may bring a successor.
TEST_P(FlierTest, HaltsAndFiresInItsTriggerAndIsReplacedUnlessADroid) {
    const Flier f = GetParam();
    GameObject& flier = Spawn(manager().FlyingEnemy.at(static_cast<size_t>(f.kind)), {0, 25, 40});
    world.Run(0.2f);
    EnemyCarAI& ai = *flier.GetComponent<EnemyCarAI>();
    ASSERT_EQ(ai.droid, f.droid);
    EXPECT_FALSE(world.Logged("not on the navigation mesh"));

    ai.OnTriggerEnter(PlayerCollider());
    EXPECT_FALSE(ai.Navigator->enabled());
    if (!f.droid) {
        EXPECT_FALSE(ai.FrontWheelAnimator->enabled());
        // While the flier is halted the wheel animation is off and the rotators turn the wheels
        // instead; both driving the same transforms would conflict.
        for (Transform* wheel : ai.FrontWheelAnimator->transform().children())
            EXPECT_TRUE(wheel->gameObject().GetComponent<LookAtRotator>()->enabled());
    }
    ai.OnTriggerStay(PlayerCollider());
    // The first call fired and cleared CanFire, so a second one in the same frame must launch
    // nothing.
    ai.OnTriggerStay(PlayerCollider());
    EXPECT_EQ(Count("EnemyMissile"), 1);  // one, then the fire rate
    EXPECT_FALSE(ai.CanFire);
    // Just over two seconds is enough for CanFire to come back.
    world.Run(2.1f);
    EXPECT_TRUE(ai.CanFire);
    ai.OnTriggerExit(PlayerCollider());
    EXPECT_TRUE(ai.Navigator->enabled());
    if (!f.droid) {
        EXPECT_TRUE(ai.FrontWheelAnimator->enabled());
    }

    // The flier itself is included here. After its death a droid leaves before - 1, while a hover
    // car leaves before - 1 + 1, the same number as at the start.
    const int before = Chasers();
    const int robotsBefore = static_cast<int>(LiveRobots().size());
    CarDamageAi& health = *flier.GetComponent<CarDamageAi>();
    health.ReduceEnemyHealth(1000.f);
    // The object still exists because no step has run, so this second lethal hit reaches it and
    // must neither pay nor spawn again.
    health.ReduceEnemyHealth(1000.f);
    EXPECT_EQ(ui().currentPoints, 500);
    EXPECT_EQ(Chasers(), before - 1 + (f.droid ? 0 : 1));
    // The droid pays with its spawn point, so the level's first ground spawn comes; the
    // hover car's reward brings no ground enemy.
    EXPECT_EQ(static_cast<int>(LiveRobots().size()) > robotsBefore, f.droid);
}

// The names become the suffixes of the generated tests, so they must differ from each other.
INSTANTIATE_TEST_SUITE_P(Kinds, FlierTest,
                         ::testing::Values(Flier{"droid", 0, true}, Flier{"hovercar", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyVehicleTest, CarWithFewerThanSevenExplosionsUsesWhatItHasAndLeavesWithTheLevel) {
    GameObject& other = Spawn(enemy_prefabs::EnemyCar("OtherCar", glm::vec4(1.f)), {10, 0, 50});
    Ref<GameObject> kept = &other;
    // A completed level removes the car without any damage done to it.
    ui().iscomplete = true;
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_FALSE(kept);
    // Cleared before the next car is spawned, or that one would leave in the same way.
    ui().iscomplete = false;

    GameObject& car = Spawn(enemy_prefabs::EnemyCar("TestCar", glm::vec4(1.f)), {0, 0, 50});
    world.Step(0.02f);
    CarDamageAi& health = *car.GetComponent<CarDamageAi>();
    health.Effectblast.resize(2);
    for (int i = 0; i < 5; ++i) {
        // The car is brought back to life by hand for each round: 1 point of health against 2 of
        // damage kills it again. No step runs inside the loop, so the same object serves all five
        // deaths.
        health.dead = false;
        health.health = 1.f;
        health.ReduceEnemyHealth(2.f);
    }
    // Counts the lines that mention the explosion variants, as the total minus those that do not:
    // with 10 lines of which 9 lack the text, the result is 1. Five deaths must add just one such
    // line.
    EXPECT_EQ(world.logs().size() - std::count_if(world.logs().begin(), world.logs().end(), [](auto& l) {
                  return l.text.find("explosion variants of 7") == std::string::npos;
              }),
              1u);
}

// The player touching a missile by each way in.
enum class Touch { Enter, Stay, Exit };
struct MissileCase {
    const char* name;
    // The handler called first; an entry always follows it.
    Touch first;
    // The health lost over both calls together.
    float cost;
};

class MissileTest : public EnemyVehicleTest, public ::testing::WithParamInterface<MissileCase> {};

// Whichever handler comes first uses the missile up. A stay or an exit does so without any cost,
// and the entry after it then costs nothing either.
TEST_P(MissileTest, OnlyATouchThatBeginsAsAnEntryCosts) {
    const MissileCase c = GetParam();
    GameObject& missile = GameObject::Create("Missile");
    // Without gravity the missile does not fall while the test waits for it to go.
    missile.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& m = missile.AddComponent<EnemyMissileObject>();
    Collider& player = PlayerCollider();
    switch (c.first) {
        case Touch::Enter: m.OnTriggerEnter(player); break;
        case Touch::Stay: m.OnTriggerStay(player); break;
        case Touch::Exit: m.OnTriggerExit(player); break;
    }
    // In the enter case this is the second entry, and the health must read 98.5, not 97.
    m.OnTriggerEnter(player);
    EXPECT_FLOAT_EQ(manager().playerHealth, 100.f - c.cost);
    Ref<GameObject> gone = &missile;
    world.Run(0.15f);
    EXPECT_FALSE(gone);
}

INSTANTIATE_TEST_SUITE_P(Paths, MissileTest,
                         ::testing::Values(MissileCase{"enter", Touch::Enter, 1.5f},
                                           MissileCase{"stay", Touch::Stay, 0.f},
                                           MissileCase{"exit", Touch::Exit, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyVehicleTest, SecondMissileCostsByWhatItHitsAndFliesThroughTheRest) {
    struct Case {
        const char* tag;
        float cost;
        bool ends;
    };
    for (const Case c : {Case{"Player", 3.5f, true}, Case{"head", 0.1f, true}, Case{"Enemy", 0.f, false}}) {
        SCOPED_TRACE(c.tag);
        // Restored for each case, since the costs would otherwise add up: after the 3.5 of the
        // first, the second would read 96.4 instead of 99.9.
        manager().playerHealth = 100.f;
        GameObject& target = GameObject::Create("Target");
        target.tag = c.tag;
        auto& box = target.AddComponent<BoxCollider>();
        GameObject& missile = GameObject::Create("Missile");
        auto& m = missile.AddComponent<EnemyMissileObject_1>();
        m.OnTriggerEnter(box);
        EXPECT_FLOAT_EQ(manager().playerHealth, 100.f - c.cost);
        Ref<GameObject> kept = &missile;
        world.Step(0.02f);
        // One step is enough for a missile that ended to be gone; the one that met an enemy must
        // still be there.
        EXPECT_EQ(static_cast<bool>(kept), !c.ends);
        Destroy(&target);
    }
}

// Lets the test hand a contact straight to the projectile's own handler without running physics.
class ProbeProjectile : public EnemyProjectileMoveScript {
public:
    void Touch(Collider& c) { OnTriggerEnter(c); }
};

TEST_F(EnemyVehicleTest, PlasmaCostsHalfAPointPerPlayerContactAndPassesBullets) {
    GameObject& shot = GameObject::Create("Plasma");
    auto& p = shot.AddComponent<ProbeProjectile>();
    GameObject& bullet = GameObject::Create("OtherBullet");
    bullet.tag = "Bullet";
    auto& bulletBox = bullet.AddComponent<BoxCollider>();
    // The bullet has to come first, because the contact with the player ends the projectile. The
    // 99.5 checked later also shows that the bullet cost nothing.
    p.Touch(bulletBox);
    EXPECT_FALSE(p.hasEnded());
    p.Touch(PlayerCollider());
    EXPECT_FLOAT_EQ(manager().playerHealth, 99.5f);
    EXPECT_TRUE(p.hasEnded());
}

// A flyer placed lower over the ground (or a roof) than its usual height flies lower,
// and the player's weapons hit it where it is drawn, not metres above it.
TEST_F(EnemyVehicleTest, AFlyerPlacedLowIsHitWhereItsHullIs) {
    const glm::vec3 street = manager().spawnPoints->GetChild(1)->position();  // open ground
    // Below, at and above the usual height of 6: the hull is expected at 2, 6 and 6 units.
    for (const float above : {2.f, 6.f, 20.f}) {
        SCOPED_TRACE(above);
        GameObject& flyer = Spawn(manager().FlyingEnemy.at(0), street + glm::vec3(0.f, above, 0.f));
        world.Step(0.02f);
        const Transform* hull = flyer.transform().Find("Model");
        ASSERT_NE(hull, nullptr);
        EXPECT_NEAR(hull->localPosition().y, std::min(above, 6.f), 0.05f);
        const glm::vec3 body = hull->position() + glm::vec3(0.f, 0.7f, 0.f);
        bool hit = false;
        // Triggers are ignored so that the flier's wide trigger volume cannot pass for its body.
        // Comparing roots accepts a collider on any child of the flier.
        for (Collider* c : Physics::OverlapSphere(body, 0.3f, kAllLayers, QueryTriggers::Ignore))
            hit |= &c->transform().root() == &flyer.transform();
        EXPECT_TRUE(hit) << "no collider of the flyer at its drawn body";
        Destroy(&flyer);
        world.Step(0.02f);
    }
}

// Two hits of 40 leave the car dead with a single payment of 50 and a single wreck.
TEST_F(EnemyVehicleTest, DestructibleCarPaysFiftyOnce) {
    GameObject& object = GameObject::Create("Wrecker");
    auto& car = object.AddComponent<CarDamageNew>();
    car.destroyedCar = enemy_prefabs::Wreck("Wrecker_Wreck", glm::vec3(1.f));
    car.ReduceEnemyHealth(40.f);
    car.ReduceEnemyHealth(40.f);
    EXPECT_TRUE(car.dead);
    EXPECT_EQ(ui().currentPoints, 50);
    EXPECT_EQ(Count("Wrecker_Wreck"), 1);
}

TEST_F(EnemyVehicleTest, EmplacementsPayNothingAndAVehicleLeavesOnlyItsWreck) {
    // A tower gun: explodes, loses its colliders and is gone 2.5 s later.
    GameObject& tower = GameObject::Create("Tower");
    // The health component is never given its audioSource by the test; it has to find this one on
    // its own object, so the source is added before the step that starts it.
    tower.AddComponent<AudioSource>();
    auto& body = tower.AddComponent<BoxCollider>();
    auto& health = tower.AddComponent<MuscleCarHealthFunctionality>();
    health.EnemyHealth = 10.f;
    health.TowerGun = true;
    health.BodyCollider = &body;
    health.BlastObject = enemy_prefabs::Blast("TowerTestBlast", 1.f, glm::vec4(1.f));
    health.BlastSound = AudioClip::Make("boom", 1.f);
    world.Step(0.02f);
    health.ReduceEnemyHealth(20.f);
    // The second hit falls on a tower that is already dead: there must still be one blast and one
    // sound.
    health.ReduceEnemyHealth(20.f);
    EXPECT_TRUE(health.Dead);
    EXPECT_FALSE(body.enabled());
    EXPECT_EQ(Count("TowerTestBlast"), 1);
    EXPECT_EQ(health.audioSource->oneShotCount(), 1);
    Ref<GameObject> kept = &tower;
    // The tower must be there after 2.4 s and gone after 2.6 s, which brackets the delay of 2.5 s
    // from both sides.
    world.Run(2.4f);
    EXPECT_TRUE(kept);
    world.Run(0.2f);
    EXPECT_FALSE(kept);

    // A parked "Vehicle": only the wreck.
    GameObject& parked = GameObject::Create("Parked");
    // The tag chooses the way it dies: the mesh is hidden and a wreck appears, with no blast set.
    parked.tag = "Vehicle";
    auto& mesh = parked.AddComponent<MeshRenderer>();
    auto& vehicle = parked.AddComponent<MuscleCarHealthFunctionality>();
    vehicle.EnemyHealth = 10.f;
    vehicle.DestroyedCar = enemy_prefabs::Wreck("Parked_Wreck", glm::vec3(1.f));
    vehicle.ReduceEnemyHealth(20.f);
    vehicle.ReduceEnemyHealth(20.f);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_EQ(Count("Parked_Wreck"), 1);
    // The points are still 0 after both deaths, so this covers the tower as well as the vehicle.
    EXPECT_EQ(ui().currentPoints, 0);
}

}  // namespace
}  // namespace rf::test
