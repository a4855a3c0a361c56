/*
 * Drives damage into traffic cars and robots by direct call, by message, by a launched round, by a
 * collision and by a trigger, then reads what it cost and what it paid. SetUp loads the level
 * before a test body runs, and most cases then add their own target to that scene. Results show in
 * three places: the receiver's remaining health, the UI's current points, and the objects left
 * shown or spawned. A robot loses health here only once its shooter has isTarget set, so tests
 * that expect a loss set that flag first, after one world step following the spawn.
 */
#include "enemies/DamageManager.h"
#include "enemies/DamageManager_Robot.h"
#include "enemies/DamageManager_TrafficCar.h"
#include "enemies/DestroyBlastEnemies.h"
#include "enemies/EnemyFixture.h"
#include "enemies/LaserDestroyer.h"
#include "enemies/MagnitudeCollission.h"
#include "enemies/Waypoint.h"
#include "enemies/WeaponHitRouting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/packages/WeaponController.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "progress/SaveKeys.h"

namespace rf::test {
namespace {

class WeaponHitTest : public EnemyTest {
protected:
    void SetUp() override { LoadLevel(); }

    // A traffic car built as the level builds them, with a probe explosion that notes
    // the points the level had when it went off.
    template <typename Receiver>
    Receiver& TrafficCar(glm::vec3 at, int* pointsAtBlast = nullptr) {
        GameObject& car = GameObject::Create("TestTrafficCar");
        car.tag = "TrafficCar";
        car.transform().SetPosition(at);
        car.AddComponent<BoxCollider>().SetSize({2, 1.6f, 4});
        auto& receiver = car.AddComponent<Receiver>();
        // Runs when the receiver creates its explosion, so it records the points as they stood at
        // that moment. The lambda holds a copy of the pointer, so the caller's int has to outlive
        // the car's death; a null pointer skips the recording.
        receiver.Effect = {"Probe", [pointsAtBlast]() -> GameObject& {
                               if (pointsAtBlast) *pointsAtBlast = UIManager::instance->currentPoints;
                               return GameObject::Create("ProbeBlast");
                           }};
        receiver.destroyedvehicle = {"ProbeWreck", [] () -> GameObject& { return GameObject::Create("ProbeWreck"); }};
        return receiver;
    }
};

TEST_F(WeaponHitTest, TrafficCarDiesFromOneRobotContactAndPaysFiftyExceptInTankMode) {
    // Both passes share one level and one points counter, so the reward is measured as a
    // difference from `before` rather than as a total.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        store().SetInt(keys::kMode, mode);
        const int before = ui().currentPoints;
        DamageManager& car = TrafficCar<DamageManager>({10, 0, 10});
        EXPECT_EQ(car.HP, DamageManager::kHitPoints);
        car.ApplyDamage(100);
        EXPECT_FALSE(car.gameObject().activeSelf());
        EXPECT_EQ(ui().currentPoints - before, mode == 1 ? 0 : 50);
        EXPECT_EQ(Count("ProbeBlast"), 1);
        EXPECT_EQ(Count("ProbeWreck"), 1);
        // Hit again after death: nothing more.
        car.ApplyDamage(100);
        // The plain amount and the record with an attacker are separate entry points, and both
        // have to respect that the car is already dead.
        car.ApplyDamage(DamageRecord{100, &Player()});
        EXPECT_EQ(ui().currentPoints - before, mode == 1 ? 0 : 50);
        EXPECT_EQ(Count("ProbeBlast"), 1);
        world.Step(0.02f);
        // The name test matches a prefix, so it removes both ProbeBlast and ProbeWreck. Left in
        // the scene, they would make the second pass count two blasts where it expects one. The
        // step after the loop lets the removal take effect first.
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (o->name.rfind("Probe", 0) == 0 || o->name == "TestTrafficCar") Destroy(o);
        world.Step(0.02f);
    }
}

TEST_F(WeaponHitTest, TrafficCarWithItsOwnHitPointsPaysAHundredBeforeItsEffects) {
    // Starts at -1 so that a blast that never went off can be told from one that went off with 0
    // points.
    int pointsAtBlast = -1;
    DamageManager_TrafficCar& car = TrafficCar<DamageManager_TrafficCar>({10, 0, 10}, &pointsAtBlast);
    EXPECT_EQ(car.HP, 30);  // the scene's value, taken when it woke
    // 30 - 29 leaves 1 hit point, so the car must survive and pay nothing. The next hit of 1
    // brings it to exactly zero, which must already count as destroyed.
    car.ApplyDamage(DamageRecord{29, &Player()});
    EXPECT_EQ(car.LatestHit.Get(), &Player());
    EXPECT_EQ(ui().currentPoints, 0);
    car.ApplyDamage(1);
    EXPECT_EQ(pointsAtBlast, 100);
    EXPECT_EQ(car.HP, 30);  // restored for when it is shown again
    EXPECT_FALSE(car.gameObject().activeSelf());
    // Hit points are back at 30, so 100 would be enough to destroy the car again. Being hidden is
    // the only thing that stops a second payment.
    car.ApplyDamage(100);  // hidden: no second reward
    EXPECT_EQ(ui().currentPoints, 100);
}

TEST_F(WeaponHitTest, PooledTrafficCarGoesBackToItsPoolUnpaidAndComesBackWhole) {
    const Prefab pooled{"PooledCar", [] () -> GameObject& {
        GameObject& car = GameObject::Create("PooledCar");
        car.tag = "TrafficCar";
        car.AddComponent<BoxCollider>();
        car.AddComponent<DamageManager>();
        return car;
    }};
    GameObject* car = ObjectPool::Get(pooled, {5, 0, 5});
    ASSERT_NE(car, nullptr);
    DamageManager& damage = *car->GetComponent<DamageManager>();
    // This flag marks a car that belongs to a pool. Such a car is handed back on death instead of
    // earning points, so the checks below depend on it.
    ASSERT_TRUE(damage.objPool);
    damage.ApplyDamage(25);
    EXPECT_EQ(ObjectPool::CountInactive(pooled), 1);
    EXPECT_EQ(ui().currentPoints, 0);
    // Getting the same pointer back proves the car was reused, not rebuilt. The full hit points
    // and the cleared hitcar are therefore the result of a reset, and the `damage` reference still
    // points at a live component.
    EXPECT_EQ(ObjectPool::Get(pooled, {6, 0, 6}), car);
    EXPECT_EQ(damage.HP, DamageManager::kHitPoints);
    EXPECT_FALSE(damage.hitcar);
}

TEST_F(WeaponHitTest, TheLevelsPooledTrafficComesBackAfterItIsDestroyed) {
    std::vector<DamageManager*> cars;
    for (GameObject* o : SceneManager::GetActiveScene().Objects())
        if (o->name == "PooledTrafficCar" && o->activeSelf()) cars.push_back(o->GetComponent<DamageManager>());
    ASSERT_EQ(cars.size(), 2u);
    // A Ref turns false once its object is destroyed, which lets the end of the test tell a car
    // that was hidden and shown again from one that is gone.
    Ref<GameObject> first = &cars[0]->gameObject();
    cars[0]->ApplyDamage(DamageRecord{100, &Player()});
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(ui().currentPoints, 0);  // pooled traffic pays nothing
    // Still hidden 9 s after its death and shown by 9 + 2.5 = 11.5 s, so the return has to fall
    // between those two times.
    world.Run(9.f);
    EXPECT_FALSE(first->activeSelf());
    world.Run(2.5f);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(cars[0]->HP, DamageManager::kHitPoints);
}

TEST_F(WeaponHitTest, DirectHitOnARobotWithItsReceiverCostsTwiceTheAmount) {
    GameObject& enemy = SpawnRobot(1, {0, 0, 30});
    world.Step(0.02f);
    Shooter(enemy).isTarget = true;
    const float before = Health(enemy).enemyHealth;

    GameObject& gunObject = GameObject::Create("Gun", &Player().transform());
    gunObject.transform().SetLocalPosition({0, 1.3f, 1.f});
    auto& gun = gunObject.AddComponent<WeaponController>();
    Prefab round{"Round", [] () -> GameObject& {
        GameObject& shot = GameObject::Create("Round");
        shot.AddComponent<WeaponProjectile>();
        // The routing is added inside the prefab's factory, so a round made by LaunchWeapon
        // carries it from the start.
        WeaponHitRouting::AddTo(shot);
        return shot;
    }};
    gun.weapons.push_back({"Gun", round, false, nullptr, 5.f, 7, 0.f});
    ASSERT_NE(gun.LaunchWeapon(0), nullptr);
    world.Run(1.f);
    // The weapon entry gives 7 and the receiver charges it twice: 2 x 7 = 14. A round that struck
    // a second time during the one-second run would show up as 28.
    EXPECT_FLOAT_EQ(Health(enemy).enemyHealth, before - 14.f);
}

TEST_F(WeaponHitTest, RammingHurtsOnlyAboveHalfAMetreASecond) {
    GameObject& enemy = SpawnRobot(0, {0, 0, 30});
    world.Step(0.02f);
    Shooter(enemy).isTarget = true;
    // Health is raised far above the expected losses of 150 and 100, so neither target dies and
    // the differences stay exact.
    Health(enemy).enemyHealth = Health(enemy).totalhealth = 1000.f;
    DamageManager& car = TrafficCar<DamageManager>({10, 0, 10});
    car.HP = 1000;

    GameObject& ram = GameObject::Create("Ram");
    GameObject& shown = GameObject::Create("RamLook");
    auto& check = ram.AddComponent<MagnitudeCollission>();
    check.robotTranform = &shown;
    struct Case {
        float speed;
        float robotLoss;
        int carLoss;
    };
    // The limit is exclusive: a relative speed of exactly 0.5 costs nothing, while 0.51 costs the
    // full amount. The loss does not grow from zero at the limit.
    for (const Case c : {Case{0.5f, 0.f, 0}, Case{0.51f, 150.f, 100}}) {
        SCOPED_TRACE(c.speed);
        const float robotBefore = Health(enemy).enemyHealth;
        const int carBefore = car.HP;
        for (GameObject* other : {&enemy, &car.gameObject()}) {
            // The contact is made up and passed in by hand, so the speed is exactly the case's
            // number and does not depend on how the physics would have moved the bodies.
            Collision hit;
            hit.gameObject = other;
            hit.relativeVelocity = {0, 0, c.speed};
            check.OnCollisionEnter(hit);
        }
        EXPECT_FLOAT_EQ(robotBefore - Health(enemy).enemyHealth, c.robotLoss);
        EXPECT_EQ(carBefore - car.HP, c.carLoss);
    }
    // Switching the component off and on also hides and shows the object in robotTranform, so that
    // object's visibility follows the component.
    check.SetEnabled(false);
    EXPECT_FALSE(shown.activeSelf());
    check.SetEnabled(true);
    EXPECT_TRUE(shown.activeSelf());
}

TEST_F(WeaponHitTest, LaserSparesAnUnnoticedRobotDestroysTrafficAndIgnoresTheRest) {
    GameObject& laserObject = GameObject::Create("Laser");
    laserObject.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& laser = laserObject.AddComponent<LaserDestroyer>();

    GameObject& enemy = SpawnRobot(0, {0, 0, 30});
    world.Step(0.02f);
    const float full = Health(enemy).enemyHealth;
    laser.OnTriggerEnter(*enemy.GetComponent<CapsuleCollider>());
    EXPECT_EQ(Health(enemy).enemyHealth, full);

    DamageManager& car = TrafficCar<DamageManager>({10, 0, 10});
    laser.OnTriggerEnter(*car.GetComponent<BoxCollider>());
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_EQ(ui().currentPoints, 50);

    GameObject& crate = GameObject::Create("Crate");
    // The crate has a receiver that could take the damage, so it is the missing tag alone that
    // spares it.
    crate.AddComponent<DamageManager>();
    auto& crateBox = crate.AddComponent<BoxCollider>();
    laser.OnTriggerEnter(crateBox);  // neither "Enemy" nor "TrafficCar"
    EXPECT_TRUE(crate.activeSelf());

    // Same robot and same call as at the start; only the flag differs, so the flag is what spared
    // it before.
    Shooter(enemy).isTarget = true;
    laser.OnTriggerEnter(*enemy.GetComponent<CapsuleCollider>());
    EXPECT_TRUE(Health(enemy).dead);
}

TEST_F(WeaponHitTest, BlastThrowsBodiesInRangeAndRemovesItselfAfterThreeSeconds) {
    GameObject& near = GameObject::Create("NearCrate");
    near.transform().SetPosition({2, 1, 40});
    near.AddComponent<BoxCollider>();
    near.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& blastObject = GameObject::Create("Blast");
    blastObject.transform().SetPosition({0, 1, 40});
    blastObject.AddComponent<DestroyBlastEnemies>();
    // The blast removes itself, after which blastObject would dangle. The Ref can still be asked
    // whether the object exists.
    Ref<GameObject> blast = &blastObject;
    world.Step(0.02f);
    world.Step(0.02f);
    // The crate lies 2 m from the blast along +x with gravity off, so an outward push must give it
    // a positive x speed.
    EXPECT_GT(near.GetComponent<Rigidbody>()->velocity().x, 0.f);
    // Two steps of 0.02 s plus 2.9 s make 2.94 s, just short of three seconds. The next 0.2 s
    // takes it to 3.14 s, past the end.
    world.Run(2.9f);
    EXPECT_TRUE(blast);
    world.Run(0.2f);
    EXPECT_FALSE(blast);

    // With nothing in range it only goes away.
    GameObject& lone = GameObject::Create("LoneBlast");
    lone.transform().SetPosition({0, 30, -60});
    lone.AddComponent<DestroyBlastEnemies>();
    Ref<GameObject> loneRef = &lone;
    world.Run(3.1f);
    EXPECT_FALSE(loneRef);
}

TEST_F(WeaponHitTest, WaypointMarkersAreInvisibleInPlay) {
    GameObject& marker = GameObject::Create("Marker");
    auto& mesh = marker.AddComponent<MeshRenderer>();
    marker.AddComponent<Waypoint>();
    // A marker with no mesh must get through the step as well, so Waypoint cannot count on finding
    // a renderer.
    GameObject::Create("BareMarker").AddComponent<Waypoint>();
    world.Step(0.02f);
    EXPECT_FALSE(mesh.enabled());
}

TEST_F(WeaponHitTest, ReceiverWithoutItsEnemySaysSoAndHarmsNothing) {
    GameObject& enemy = SpawnRobot(0, {0, 0, 30});
    world.Step(0.02f);
    Shooter(enemy).isTarget = true;
    const float full = Health(enemy).enemyHealth;
    // Cuts the receiver's link to its robot while both still exist. The message then arrives at a
    // receiver with nobody to pass the damage to, and must end in a log line instead of a loss.
    enemy.GetComponent<DamageManager_Robot>()->enmy = nullptr;
    enemy.SendMessage("ApplyDamage", DamageRecord{5, {}});
    EXPECT_EQ(Health(enemy).enemyHealth, full);
    EXPECT_TRUE(world.Logged("robot damage receiver without its robot"));
}

}  // namespace
}  // namespace rf::test
