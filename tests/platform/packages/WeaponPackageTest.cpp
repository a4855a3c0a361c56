/*
 * Fires projectiles in small scenes and checks whom they hit, in which order, and what becomes of
 * them afterwards. Targets write each damage message into a shared journal as text, and a listener
 * on the projectile adds its own lines there, so one comparison shows both paths and their order.
 * Bullet and Straight return prefabs whose factory builds a new projectile when run. Tests load a
 * scene, launch, let time run, then compare the journal or look at the projectile itself.
 */
#include "platform/core/GameObject.h"
#include "platform/packages/HomingLauncher.h"
#include "platform/packages/LookAtRotator.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/packages/ProjectileMoveScript.h"
#include "platform/packages/WeaponController.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ObjectPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {
namespace {

// Notes every "ApplyDamage" record it is sent, and what the projectile's listener
// heard after it, in one journal.
struct Journal {
    // An entry such as "Near:message:25:Shooter" gives the object hit, the path ("message" or
    // "routed"), the amount and the owner's name, or "none".
    std::vector<std::string> lines;
};

class RecordReceiver : public Component {
public:
    explicit RecordReceiver(Journal* j) : journal(j) {}
    // Not owned: the receivers of one scene all write to the test's journal.
    Journal* journal;
    void ApplyDamage(DamageRecord record) {
        // The owner may be null, as when a bare amount was sent, so it is checked before its name
        // is read.
        journal->lines.push_back(gameObject().name + ":message:" + std::to_string(record.amount) +
                                 ":" + (record.owner ? record.owner->name : "none"));
    }
    const OpTable* Operations() const override {
        static const OpTable table =
            OpTable::For<RecordReceiver>().Add("ApplyDamage", &RecordReceiver::ApplyDamage);
        return &table;
    }
};

// Takes a plain int under the same operation name that RecordReceiver offers with a whole record,
// so one message must suit both parameter types.
class AmountReceiver : public Component {
public:
    int total = 0;
    void ApplyDamage(int amount) { total += amount; }
    const OpTable* Operations() const override {
        static const OpTable table =
            OpTable::For<AmountReceiver>().Add("ApplyDamage", &AmountReceiver::ApplyDamage);
        return &table;
    }
};

class Listener : public Component, public DirectHitListener {
public:
    explicit Listener(Journal* j) : journal(j) {}
    Journal* journal;
    void OnDirectHit(GameObject& hit, int amount, GameObject* owner) override {
        // Sits on the projectile, so it notes the name of the object hit rather than its own; its
        // lines then begin like those of the target.
        journal->lines.push_back(hit.name + ":routed:" + std::to_string(amount) + ":" +
                                 (owner ? owner->name : "none"));
    }
};

GameObject& Target(const std::string& name, glm::vec3 at, Journal* journal) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    // The size is the full edge length: a target placed at z = 20 has its near face at z = 19.
    o.AddComponent<BoxCollider>().SetSize(glm::vec3(2.f));
    o.AddComponent<RecordReceiver>(journal);
    return o;
}

// A bullet of the package, optionally carrying the game's listener.
Prefab Bullet(Journal* journal, bool explosive = false) {
    // The captured journal pointer is used each time the factory runs, which may be long after
    // this function has returned, so the journal must still exist at launch.
    return {"Bullet", [journal, explosive]() -> GameObject& {
                GameObject& o = GameObject::Create("Bullet");
                auto& shot = o.AddComponent<WeaponProjectile>();
                shot.explosive = explosive;
                shot.explosionRadius = 4.f;
                // Without a journal the bullet has no listener, and hits are then seen only
                // through the targets' messages.
                if (journal) o.AddComponent<Listener>(journal);
                return o;
            }};
}

class WeaponPackageTest : public ::testing::Test {
protected:
    TestWorld world;
    Journal journal;
    // Null until Shooter has run inside a Load.
    WeaponController* gun = nullptr;

    // A shooter at the origin facing +Z, with its own body in the line of fire.
    void Shooter(Prefab projectile, float fireRate = 2.f, bool pooled = false) {
        GameObject& shooter = GameObject::Create("Shooter");
        shooter.AddComponent<BoxCollider>().SetSize(glm::vec3(1.5f));
        // The gun is on a child object, yet the journal is expected to name "Shooter" as owner,
        // not "Muzzle". The muzzle is also inside the shooter's 1.5 m box, so each shot starts
        // within its own shooter's collider.
        GameObject& muzzle = GameObject::Create("Muzzle", &shooter.transform());
        gun = &muzzle.AddComponent<WeaponController>();
        // Filled by position, so the order must match the entry's fields. The 25 is the damage
        // that appears in the journal.
        gun->weapons.push_back({"Gun", std::move(projectile), pooled, nullptr, fireRate, 25, 0.f});
    }
};

TEST_F(WeaponPackageTest, DirectHitSendsTheRecordThenTheGameRoutingAndSkipsTheShooter) {
    world.Load("Range", [&] {
        Shooter(Bullet(&journal));
        Target("Near", {0, 0, 20}, &journal);
        Target("Far", {0, 0, 40}, &journal);
    });
    world.Step(0.02f);
    ASSERT_NE(gun->LaunchWeapon(0), nullptr);
    world.Run(1.f);
    // The exact order counts: the message first, then the listener's call. "Far" is missing
    // because the shot ends at "Near".
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Near:message:25:Shooter", "Near:routed:25:Shooter"}));
}

TEST_F(WeaponPackageTest, ExplosionSendsOnlyTheMessageOnceToEachObjectInItsRadius) {
    world.Load("Range", [&] {
        // The bullet does carry a listener here, so the lack of "routed" lines shows that an
        // explosion doesn't call it.
        Shooter(Bullet(&journal, true));
        GameObject& near = Target("Near", {0, 0, 20}, &journal);
        // A second collider on the same object: still one message.
        GameObject& part = GameObject::Create("Part", &near.transform());
        part.AddComponent<SphereCollider>().SetRadius(0.5f);
        // A burst at the near face of "Near", about (0, 0, 19), is some 2.8 m from the closest
        // corner edge of this box at x = 2, z = 21, inside the radius of 4. "Away" begins at z =
        // 29, 10 m off.
        Target("Beside", {3, 0, 22}, &journal);
        Target("Away", {0, 0, 30}, &journal);
    });
    world.Step(0.02f);
    gun->LaunchWeapon(0);
    world.Run(1.f);
    // Sorting leaves the order in which the explosion visits objects out of the comparison.
    std::sort(journal.lines.begin(), journal.lines.end());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Beside:message:25:Shooter",
                                                       "Near:message:25:Shooter"}));
}

TEST_F(WeaponPackageTest, FireRateLimitsLaunchesInGameTimeAndBadSlotsLaunchNothing) {
    // Two launches a second means a wait of 0.5 s between them.
    world.Load("Range", [&] { Shooter(Bullet(nullptr), 2.f); });
    world.Step(0.02f);
    EXPECT_NE(gun->LaunchWeapon(0), nullptr);
    EXPECT_EQ(gun->LaunchWeapon(0), nullptr);
    world.Run(0.3f);
    EXPECT_FALSE(gun->IsReady(0));
    // Brings the time since the first launch to 0.52 s, just over the wait.
    world.Run(0.22f);
    EXPECT_NE(gun->LaunchWeapon(0), nullptr);

    // Only slot 0 exists at this point; a bad index gives null and a log line.
    EXPECT_EQ(gun->LaunchWeapon(3), nullptr);
    EXPECT_TRUE(world.Logged("weapon slot: no entry 3"));
    gun->weapons.push_back({"Empty", {}, false, nullptr, 1.f, 1, 0.f});
    EXPECT_EQ(gun->LaunchWeapon(1), nullptr);
    EXPECT_TRUE(world.Logged("has no projectile"));
}

TEST_F(WeaponPackageTest, PooledProjectilesComeBackInsteadOfBeingDestroyed) {
    world.Load("Range", [&] {
        // The fire rate is 0 here, and the second launch 0.5 s later must still go through.
        Shooter(Bullet(nullptr), 0.f, true);
        Target("Wall", {0, 0, 10}, &journal);
    });
    world.Step(0.02f);
    GameObject* first = gun->LaunchWeapon(0);
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> kept = first;
    world.Run(0.5f);
    ASSERT_TRUE(kept);  // not destroyed
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_EQ(gun->LaunchWeapon(0), kept.Get());
    EXPECT_TRUE(kept->activeSelf());
    // The reused bullet must start at the muzzle again, not at the wall where its first flight
    // ended.
    EXPECT_NEAR(kept->transform().position().z, 0.f, 1e-4f);
    world.Run(0.5f);
    EXPECT_EQ(journal.lines.size(), 2u);  // each flight hit the wall once
}

TEST_F(WeaponPackageTest, HomingSwitchDecidesWhetherTheMissileSteersToTheNearestEnemy) {
    for (bool homing : {true, false}) {
        SCOPED_TRACE(homing);
        // A new world and journal for each pass keep the hits of the homing pass out of the
        // straight one.
        TestWorld local;
        Journal hits;
        HomingLauncher* launcher = nullptr;
        local.Load("Range", [&] {
            GameObject& robot = GameObject::Create("Robot");
            launcher = &robot.AddComponent<HomingLauncher>();
            launcher->missile = Bullet(nullptr);
            launcher->homing = homing;
            launcher->speed = 30.f;
            launcher->turnRate = 360.f;
            // Off to the side, so a straight missile misses it.
            Target("EnemyNear", {15, 0, 15}, &hits).tag = "Enemy";
            Target("EnemyFar", {-60, 0, 60}, &hits).tag = "Enemy";
            // At about 11 m this is the closest target of all, but it has no "Enemy" tag, so it
            // must not be picked. "EnemyNear" is about 21 m away and "EnemyFar" about 85 m.
            Target("Bystander", {-8, 0, 8}, &hits);
        });
        local.Step(0.02f);
        EXPECT_EQ(launcher->HomingTarget() ? launcher->HomingTarget()->name : "none",
                  homing ? "EnemyNear" : "none");
        ASSERT_NE(launcher->Launch(), nullptr);
        EXPECT_EQ(launcher->Launch(), nullptr);  // one a second
        local.Run(2.f);
        // The damage of 50 is not set in this test, so it comes from a default of the package's
        // own components.
        EXPECT_EQ(hits.lines, homing ? std::vector<std::string>{"EnemyNear:message:50:Robot"}
                                     : std::vector<std::string>{});
    }
}

TEST(DamageRecordTest, RecordsAndBareAmountsReachEitherKindOfReceiver) {
    TestWorld world;
    Journal journal;
    AmountReceiver* amounts = nullptr;
    GameObject* both = nullptr;
    world.Load("Messages", [&] {
        both = &GameObject::Create("Both");
        both->AddComponent<RecordReceiver>(&journal);
        amounts = &both->AddComponent<AmountReceiver>();
    });
    both->SendMessage("ApplyDamage", DamageRecord{7, both});
    both->SendMessage("ApplyDamage", 5);
    // 7 + 5: the record is cut down to its amount for the int receiver, while the bare 5 reaches
    // the record receiver with no owner.
    EXPECT_EQ(amounts->total, 12);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Both:message:7:Both", "Both:message:5:none"}));
}

// A straight effects projectile with a kinematic trigger body.
Prefab Straight(Ref<GameObject>* trailOut) {
    // The trail reference is written only when the factory runs, so it is empty until a projectile
    // has been made, and then refers to the newest one's trail.
    return {"Straight", [trailOut]() -> GameObject& {
                GameObject& o = GameObject::Create("Straight");
                o.AddComponent<SphereCollider>().SetIsTrigger(true);
                // A trigger needs a body on one side to notice a wall that has none, and a
                // kinematic body keeps gravity and pushes from changing the flight.
                o.AddComponent<Rigidbody>().SetIsKinematic(true);
                auto& move = o.AddComponent<ProjectileMoveScript>();
                move.speed = 20.f;
                GameObject& trail = GameObject::Create("Trail", &o.transform());
                move.trails.push_back(&trail);
                *trailOut = &trail;
                return o;
            }};
}

TEST(ProjectileMoveScriptTest, FliesStraightPastBulletsAndEndsAtTheFirstOtherContact) {
    TestWorld world;
    Ref<GameObject> trail;
    Ref<GameObject> shot;
    world.Load("Range", [&] {
        auto& other = GameObject::Create("OtherBullet");
        // This tag is what lets the projectile pass; the collider at z = 5 lies right in its path.
        other.tag = "Bullet";
        other.transform().SetPosition({0, 0, 5});
        other.AddComponent<BoxCollider>();
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 12});
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    });
    shot = Instantiate(Straight(&trail), glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    world.Run(0.4f);  // 8 m: through the other bullet
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->transform().position().z, 6.f);
    // In 0.7 s the flight would cover 14 m, beyond the wall's near face at z = 11.5.
    world.Run(0.3f);
    EXPECT_FALSE(shot);  // ended at the wall
    ASSERT_TRUE(trail);  // detached, fading
    // The trail was made as a child of the shot and would have gone with it had it not been
    // detached first.
    EXPECT_EQ(trail->transform().parent(), nullptr);
    world.Run(1.1f);
    EXPECT_FALSE(trail);
}

TEST(ProjectileMoveScriptTest, APooledProjectileFliesAgainWhenHandedOutAgain) {
    TestWorld world;
    Ref<GameObject> trail;
    world.Load("Range", [] {
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 6});
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    });
    const Prefab straight = Straight(&trail);
    // Taken from the pool rather than instantiated, so its end at the wall must deactivate it and
    // not destroy it.
    Ref<GameObject> shot = ObjectPool::Get(straight, glm::vec3(0.f));
    world.Run(0.5f);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->activeSelf());  // back in its pool after the wall
    ASSERT_EQ(ObjectPool::Get(straight, {0, 0, -10}), shot.Get());
    world.Run(0.2f);
    EXPECT_TRUE(shot->activeSelf());
    // From z = -10, 0.2 s at 20 m/s leads to about z = -6; a projectile that stayed put would fail
    // here.
    EXPECT_GT(shot->transform().position().z, -7.f);
    // The ended state of the first flight must be cleared when the object is handed out again.
    EXPECT_FALSE(shot->GetComponent<ProjectileMoveScript>()->hasEnded());
}

TEST(LookAtRotatorTest, TurnsAboutTheVerticalAxisTowardItsTarget) {
    TestWorld world;
    LookAtRotator* rotator = nullptr;
    world.Load("Yard", [&] {
        rotator = &GameObject::Create("Wheel").AddComponent<LookAtRotator>();
        GameObject& target = GameObject::Create("Target");
        // Looking straight at this point would tilt the forward vector to about (0.89, 0.45, 0);
        // turning about the vertical axis alone gives (1, 0, 0).
        target.transform().SetPosition({10, 5, 0});
        rotator->target = &target.transform();
    });
    world.Step();
    const glm::vec3 f = rotator->transform().forward();
    EXPECT_NEAR(f.x, 1.f, 1e-4f);
    EXPECT_NEAR(f.y, 0.f, 1e-4f);
}

}  // namespace
}  // namespace rf::test
