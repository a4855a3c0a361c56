#include "enemies/EnemyFixture.h"
#include "forms/RobotGuns.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "support/SceneButtons.h"

#include <string>

namespace rf::test {
namespace {

// The forms' guns in the shipped level scene, fired by the on-screen buttons.
class FormGunsTest : public EnemyTest {
protected:
    void TransformToCar() {
        Button* toCar = ButtonNamed("ToCAR");
        ASSERT_NE(toCar, nullptr);
        ASSERT_TRUE(toCar->Click());
        world.Run(3.1f);
    }
    // Shots of the scene still in flight.
    static int InFlight() { return Count("Round") + Count("Rocket"); }
};

// The robot's guns only fire while the robot is in play.
TEST_F(FormGunsTest, TheRobotsGunsStayQuietWhileTheRobotIsAway) {
    LoadLevel();
    auto* guns = Player().GetComponent<RobotGuns>();
    ASSERT_NE(guns, nullptr);
    TransformToCar();
    ASSERT_FALSE(Player().activeInHierarchy());
    guns->RobotGunA();
    guns->RobotGunB();
    guns->FireRocketLauncher();
    EXPECT_EQ(InFlight(), 0);
}

struct GunCase {
    const char* name;
    int vehicle;        // the saved robot choice, which picks the car
    bool toCar;         // transform before firing
    const char* form;   // the form that fires
    const char* button; // held, or clicked once
    bool hold;
};

class FormGunHitsTest : public FormGunsTest, public ::testing::WithParamInterface<GunCase> {};

// Each form's gun hits an enemy robot standing 20 m ahead (where a pair of guns meets) that has noticed the player.
TEST_P(FormGunHitsTest, ItsShotsHurtANoticingEnemyAhead) {
    const GunCase& c = GetParam();
    store().SetInt("VehicleIndex", c.vehicle);
    LoadLevel();
    if (c.toCar) TransformToCar();
    GameObject* form = GameObject::Find(c.form);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->activeInHierarchy());
    world.Run(0.5f);  // settles on the ground

    Transform& at = form->transform();
    const glm::vec3 ahead = at.position() + at.forward() * 20.f;
    Ref<GameObject> enemy = &SpawnRobot(0, {ahead.x, 0.f, ahead.z});
    enemy->transform().LookAt(at.position());
    world.Step(0.02f);
    Shooter(*enemy).isTarget = true;
    const float before = Health(*enemy).enemyHealth;

    Button* fire = ButtonNamed(c.button);
    ASSERT_NE(fire, nullptr) << c.button;
    if (c.hold) {
        fire->PointerDown();
        EXPECT_TRUE(world.RunUntil([&] { return InFlight() > 0; }, 20)) << "nothing launched";
    } else {
        EXPECT_TRUE(fire->Click());
    }
    EXPECT_TRUE(world.RunUntil([&] { return !enemy || Health(*enemy).enemyHealth < before; }, 250));
    if (c.hold) fire->PointerUp();
}

INSTANTIATE_TEST_SUITE_P(Forms, FormGunHitsTest,
                         ::testing::Values(GunCase{"RobotMachineGuns", 0, false, "Robot", "FireGuns", true},
                                           GunCase{"RobotRocket", 0, false, "Robot", "FireRocket", false},
                                           GunCase{"TankGuns", 1, true, "Car2", "FireGuns", true},
                                           GunCase{"TankCannon", 1, true, "Car2", "FireRocket", false},
                                           GunCase{"JetGuns", 3, true, "Car4", "FireGuns", true},
                                           GunCase{"JetRocket", 3, true, "Car4", "FireRocket", false},
                                           GunCase{"HeliMissile", 2, true, "Car3", "FireMissile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sports car and the bus hurt a noticing enemy robot they drive into.
TEST_F(FormGunsTest, RammingANoticingEnemyRobotHurtsIt) {
    for (const char* leave : {"ToCAR", "ToBUS"}) {
        SCOPED_TRACE(leave);
        LoadLevel();
        Button* button = ButtonNamed(leave);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Click());
        world.Run(3.6f);
        GameObject* form = GameManager::instance->activePlayer.Get();
        ASSERT_NE(form, nullptr);
        Transform& at = form->transform();
        const glm::vec3 ahead = at.position() + at.forward() * 12.f;
        Ref<GameObject> enemy = &SpawnRobot(0, {ahead.x, 0.f, ahead.z});
        world.Step(0.02f);
        Shooter(*enemy).isTarget = true;
        const float before = Health(*enemy).enemyHealth;
        world.input().SetAxis("Vertical", 1.f);
        EXPECT_TRUE(world.RunUntil([&] { return !enemy || Health(*enemy).enemyHealth < before; }, 400));
        world.input().SetAxis("Vertical", 0.f);
    }
}

}  // namespace
}  // namespace rf::test
