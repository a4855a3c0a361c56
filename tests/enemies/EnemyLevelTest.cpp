#include "enemies/EnemyFixture.h"
#include "enemies/WeaponHitRouting.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/WeaponController.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rf::test {
namespace {

using EnemyLevelTest = EnemyTest;

// The whole loop in the shipped level: the first enemies come after the objective
// panel is closed; one notices the player walking up to it, chases, shoots, hurts
// the player through the game manager, dies to the player's gun, pays and is replaced.
TEST_F(EnemyLevelTest, EnemyNoticesChasesShootsDiesPaysAndIsReplaced) {
    LoadLevel();
    GameObject* close = GameObject::Find("InfoPanelClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<Button>()->Click());
    world.Run(2.1f);
    std::vector<GameObject*> robots = LiveRobots();
    ASSERT_EQ(robots.size(), 2u);
    EXPECT_EQ(manager().num, 2);
    Ref<GameObject> enemy = robots[0];
    EnemyRobotShooter& shooter = Shooter(*enemy);

    // The player walks up to it at 5 m/s.
    const bool noticed = world.RunUntil([&] {
        if (shooter.isTarget) return true;
        Transform& player = Player().transform();
        glm::vec3 to = enemy->transform().position() - player.position();
        to.y = 0.f;
        if (glm::length(to) > 1.f) player.SetPosition(player.position() + glm::normalize(to) * 0.1f);
        return false;
    }, 1500);
    ASSERT_TRUE(noticed);
    const float noticedAt = glm::distance(enemy->transform().position(), Player().transform().position());
    EXPECT_GT(noticedAt, shooter.distancevalue);  // noticed from farther than it shoots

    // It comes for the player and shoots; the hits go through ReducePlayerHealth.
    ASSERT_TRUE(world.RunUntil([&] { return manager().playerHealth < 100.f; }, 1000));
    EXPECT_LE(glm::distance(enemy->transform().position(), Player().transform().position()),
              shooter.distancevalue + 0.5f);
    EXPECT_TRUE(manager().warning->gameObject().activeSelf());
    EXPECT_LT(manager().HealthSlider->fillAmount(), 1.f);

    // The player's gun: direct rounds with the game's routing, aimed at the enemy.
    GameObject& muzzle = GameObject::Create("TestGun", &Player().transform());
    auto& gun = muzzle.AddComponent<WeaponController>();
    gun.weapons.push_back({"Gun",
                           {"Round", [] () -> GameObject& {
                                GameObject& shot = GameObject::Create("Round");
                                shot.AddComponent<WeaponProjectile>().speed = 120.f;
                                WeaponHitRouting::AddTo(shot);
                                return shot;
                            }},
                           false, nullptr, 4.f, 25, 0.f});
    ASSERT_TRUE(world.RunUntil([&] {
        if (!enemy || Health(*enemy).dead) return true;
        muzzle.transform().SetPosition(Player().transform().position() + glm::vec3(0, 1.3f, 0));
        muzzle.transform().LookAt(enemy->transform().position() + glm::vec3(0, 1.3f, 0));
        gun.LaunchWeapon(0);
        return false;
    }, 500));
    EXPECT_EQ(ui().currentPoints, 500);
    EXPECT_EQ(ui().gainedPTS->text, "500");
    EXPECT_EQ(store().GetInt("totalGolds"), 500);

    // Replaced at once by the reward's ground spawn.
    world.Step(0.02f);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(LiveRobots().size(), 2u);
    EXPECT_EQ(manager().num, 2);
    EXPECT_FALSE(world.Logged("not on the navigation mesh"));
}

}  // namespace
}  // namespace rf::test
