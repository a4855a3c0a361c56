#include "enemies/CarDamageNew.h"
#include "enemies/EnemyFixture.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string>

namespace rf::test {
namespace {

// Counts the "OnDead" messages its object hears.
class DeathListener : public Component {
public:
    int heard = 0;
    void OnDead() { ++heard; }
    const OpTable* Operations() const override {
        static const OpTable table = OpTable::For<DeathListener>().Add("OnDead", &DeathListener::OnDead);
        return &table;
    }
};

class WeaponReceiversInLevelTest : public EnemyTest {
protected:
    // The shown object of that name in the level in play.
    static GameObject* ShownNamed(const std::string& name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name && object->activeInHierarchy()) return object;
        return nullptr;
    }
};

class DeathMessageTest : public WeaponReceiversInLevelTest,
                         public ::testing::WithParamInterface<const char*> {};

// A listener on a target of the player's weapons hears its death once, although the
// target is hidden or back in its pool right after.
TEST_P(DeathMessageTest, AListenerOnTheTargetHearsOnDeadOnce) {
    LoadLevel();
    ASSERT_TRUE(world.RunUntil([&] { return ShownNamed(GetParam()) != nullptr; }, 200)) << GetParam();
    Ref<GameObject> target = ShownNamed(GetParam());
    auto& listener = target->AddComponent<DeathListener>();
    target->SendMessage("ApplyDamage", DamageRecord{1000, &Player()});
    EXPECT_EQ(listener.heard, 1);
    EXPECT_FALSE(target->activeInHierarchy());
    target->SendMessage("ApplyDamage", DamageRecord{1000, &Player()});
    world.Step(0.02f);
    EXPECT_EQ(listener.heard, 1);
}

INSTANTIATE_TEST_SUITE_P(Level, DeathMessageTest,
                         ::testing::Values("TrafficCar", "PooledTrafficCar", "ArmouredTrafficCar"),
                         [](const auto& info) { return std::string(info.param); });

struct EnemyCarCase {
    const char* name;
    std::function<float(GameObject&)> health;
};

class EnemyCarUnderFireTest : public WeaponReceiversInLevelTest,
                              public ::testing::WithParamInterface<EnemyCarCase> {};

// The third level's enemy cars and gun tower lose health to the robot's machine guns,
// held down on the fire button as a player would.
TEST_P(EnemyCarUnderFireTest, TheRobotsGunsHurtIt) {
    const EnemyCarCase& c = GetParam();
    store().SetInt("CurrentLevel", 2);
    LoadLevel();
    Ref<GameObject> car = ShownNamed(c.name);
    ASSERT_TRUE(car) << c.name << " stands in the third level";
    const float before = c.health(*car);

    // The robot 14 m away on the line to the middle of the level, facing it.
    const glm::vec3 at = car->transform().position();
    glm::vec3 toMiddle = glm::vec3(-at.x, 0.f, -at.z);
    toMiddle = glm::length(toMiddle) > 0.f ? glm::normalize(toMiddle) : glm::vec3(0, 0, 1);
    PlacePlayer({at.x + toMiddle.x * 14.f, 0.f, at.z + toMiddle.z * 14.f});
    Player().transform().LookAt({at.x, Player().transform().position().y, at.z});
    world.Step(0.02f);

    Button* fire = nullptr;
    for (GameObject* object : SceneManager::GetActiveScene().Objects())
        if (object->name == "FireGuns" && object->activeInHierarchy()) fire = object->GetComponent<Button>();
    ASSERT_NE(fire, nullptr);
    fire->PointerDown();
    EXPECT_TRUE(world.RunUntil([&] { return !car || c.health(*car) < before; }, 250)) << c.name;
    fire->PointerUp();
}

INSTANTIATE_TEST_SUITE_P(
    Level, EnemyCarUnderFireTest,
    ::testing::Values(
        EnemyCarCase{"DestructibleCar", [](GameObject& o) { return o.GetComponent<CarDamageNew>()->health; }},
        EnemyCarCase{"ParkedEnemyVehicle",
                     [](GameObject& o) { return o.GetComponent<MuscleCarHealthFunctionality>()->EnemyHealth; }},
        EnemyCarCase{"GunTower",
                     [](GameObject& o) { return o.GetComponent<MuscleCarHealthFunctionality>()->EnemyHealth; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf::test
