/*
 * Exercises the robot's powers, punches, aura, skins and victory stage in small scenes built for
 * each test. The power tests call an operation by name or directly, advance the world to either
 * side of a deadline, and look at the layer weight, the buttons and the damage journal. The skin
 * and victory tests depend on order instead: the saved vehicle index has to be in the store before
 * the component that reads it starts to work.
 */
#include "forms/ActiveRobot.h"
#include "forms/OnEnablerobottransform.h"
#include "forms/PlayerEffectControl.h"
#include "forms/PunchEffect.h"
#include "forms/TransformationTextures.h"
#include "forms/FormsTestKit.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

#include <gmock/gmock.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Weights start at 0 so a test can see a power raise one. Seven layers give the indices 0 to 6,
// and 6 is the one the powers use; with fewer layers it would not exist.
AnimatorControllerRef SevenLayers() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"groundBlast", AnimatorParameter::Type::Trigger}, {"flyhit", AnimatorParameter::Type::Trigger},
                     {"throw", AnimatorParameter::Type::Trigger}, {"spin", AnimatorParameter::Type::Trigger}};
    for (int i = 0; i < 7; ++i) c->layers.push_back({fmt::format("L{}", i), 0.f, "S", {{"S"}}});
    return c;
}

class RobotPowersTest : public ::testing::Test {
protected:
    TestWorld world;
    DamageJournal damage;
    PlayerEffectControl* powers = nullptr;
    Animator* anim = nullptr;
    std::vector<Button*> buttons;

    // The damage routes are wired before the objects exist, and the extra setup runs last, so its
    // targets load in the same scene. The step at the end moves the loaded scene on once before a
    // test acts.
    void Build(std::function<void()> more = {}) {
        world.Load("Powers", [&, more] {
            damage.Wire();
            Ground();
            GameObject& robot = GameObject::Create("PlayerRobot");
            anim = &robot.AddComponent<Animator>();
            anim->controller = SevenLayers();
            powers = &robot.AddComponent<PlayerEffectControl>();
            powers->anim = anim;
            GameObject& stomp = GameObject::Create("Stomp", &robot.transform());
            stomp.SetActive(false);
            powers->stomp_effect = &stomp;
            for (int i = 0; i < 4; ++i) {
                GameObject& b = GameObject::Create("Power" + std::to_string(i));
                buttons.push_back(&b.AddComponent<Button>());
                powers->powersbtn.push_back(&b);
            }
            powers->powersbtn.push_back(Ref<GameObject>());  // a missing button is skipped
            if (more) more();
        });
        world.Step(0.02f);
    }
    // Looks at the four real buttons and not at the empty slot. With no buttons the answer would
    // be true, as it would for NoneLocked, so Build has to run first.
    bool AllLocked() const {
        for (Button* b : buttons)
            if (b->interactable) return false;
        return true;
    }
    bool NoneLocked() const {
        for (Button* b : buttons)
            if (!b->interactable) return false;
        return true;
    }
};

struct PowerCase {
    const char* name;
    const char* power;  // the operation its button calls
    // Seconds from the press until the buttons come back.
    float lock;
};

class PowerLockTest : public RobotPowersTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerLockTest, WeightsTheLayerAndLocksEveryButtonForItsTime) {
    Build();
    const PowerCase& c = GetParam();
    ASSERT_TRUE(powers->CallOperation(c.power));
    EXPECT_EQ(anim->GetLayerWeight(6), 1.f);
    EXPECT_TRUE(AllLocked());
    EXPECT_FALSE(buttons[0]->Click());
    // The end of the lock is bracketed by 0.1 s on each side: for Throw, at 4.2 s, the buttons are
    // still locked at 4.1 s and free at 4.3 s, when the layer's weight is back at 0 too.
    world.Run(c.lock - 0.1f);
    EXPECT_TRUE(AllLocked());
    EXPECT_EQ(anim->GetLayerWeight(6), 1.f);
    world.Run(0.2f);
    EXPECT_TRUE(NoneLocked());
    EXPECT_EQ(anim->GetLayerWeight(6), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Powers, PowerLockTest,
                         ::testing::Values(PowerCase{"GroundBlast", "Power1", 2.3f}, PowerCase{"FlyingHit", "Power2", 2.5f},
                                           PowerCase{"Throw", "Power3", 4.2f}, PowerCase{"Spin", "Power4", 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RobotPowersTest, GroundBlastWithNobodyNearOnlyShowsItsEffectForABitAndAHalfSeconds) {
    // The target's box is 1 wide, so at x = 31 its near face is at 30.5, just past the 30 m reach.
    Build([] { Target("FarRobot", "Enemy", {31.f, 1.f, 0.f}); });
    powers->Power1();
    // Power1 alone keeps the layer's weight at 1 until its 2.3 s lock ends; this second call is
    // what shortens that to 1 s.
    powers->StompDamage();
    EXPECT_TRUE(powers->stomp_effect->activeSelf());
    EXPECT_THAT(damage.lines, IsEmpty());
    // The blast drops the powers layer after 1 s, before the buttons come back.
    world.Run(1.04f);
    EXPECT_EQ(anim->GetLayerWeight(6), 0.f);
    EXPECT_TRUE(AllLocked());
    world.Run(0.5f);
    EXPECT_FALSE(powers->stomp_effect->activeSelf());
}

TEST_F(RobotPowersTest, GroundBlastHitsEachColliderWithinThirtyMetres) {
    Build([] {
        GameObject& twoColliders = Target("NearRobot", "Enemy", {10.f, 1.f, 0.f});
        // A second collider on the same object: the blast counts colliders, so this robot is hit
        // twice, for 2000 in total.
        twoColliders.AddComponent<SphereCollider>().SetCenter({0, 1.5f, 0});
        Target("TrafficReceiver", "TrafficCar", {0.f, 1.f, 20.f});
        Target("UntaggedRobot", "Untagged", {0.f, 1.f, 5.f});
    });
    world.Step(0.02f);  // the targets join the world
    powers->StompDamage();
    // The matcher is strict about order and extra lines, so the untagged robot must be missing
    // although it stands 5 m away and its name would let it take damage.
    EXPECT_THAT(damage.lines, ElementsAre("robot:NearRobot:1000", "robot:NearRobot:1000",
                                          "receiver:TrafficReceiver:1000"));
}

TEST_F(RobotPowersTest, AFistOnAnEnemyWithBothReceiversAppliesFiveHundredToEachAndOneHundredToATrafficCar) {
    GameObject* fist = nullptr;
    Build([&] {
        GameObject& robotBody = GameObject::Create("Fist");
        robotBody.AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& sphere = robotBody.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        robotBody.AddComponent<PunchEffect>();
        robotBody.transform().SetPosition({50, 1, 50});
        fist = &robotBody;
        Target("RobotReceiver", "Enemy", {0, 1, 30});
        Target("CarReceiver", "TrafficCar", {0, 1, -30});
    });
    // Each stay covers three steps, yet the exact list below allows one hit per target and route,
    // so remaining in contact must not hit again.
    fist->transform().SetPosition({0, 1, 30});
    world.Run(0.06f);
    fist->transform().SetPosition({0, 1, -30});
    world.Run(0.06f);
    EXPECT_THAT(damage.lines, ElementsAre("robot:RobotReceiver:500", "receiver:RobotReceiver:500",
                                          "receiver:CarReceiver:100"));
}

TEST_F(RobotPowersTest, EffectEventsShowAndHideTheirParts) {
    GameObject *spin = nullptr, *particle = nullptr, *fly = nullptr, *flame = nullptr;
    Build([&] {
        for (auto* slot : {&spin, &particle, &fly, &flame}) {
            *slot = &GameObject::Create("Part");
            (*slot)->SetActive(false);
        }
    });
    powers->spinCollider = spin;
    powers->spinParticle = particle;
    powers->flyParticle = fly;
    powers->flamethrower = flame;
    for (const char* op : {"spinColliderOn", "FlyparticleOn", "FlameOn"}) powers->CallOperation(op);
    EXPECT_TRUE(spin->activeSelf() && particle->activeSelf() && fly->activeSelf() && flame->activeSelf());
    for (const char* op : {"spinColliderOff", "FlyparticleOff", "FlameOff"}) powers->CallOperation(op);
    EXPECT_FALSE(spin->activeSelf() || particle->activeSelf() || fly->activeSelf() || flame->activeSelf());
}

TEST(RobotAuraTest, ShowsTheAuraWhileTheRobotIsInPlay) {
    TestWorld world;
    GameObject *robot = nullptr, *aura = nullptr;
    world.Load("Aura", [&] {
        robot = &GameObject::Create("Robot");
        aura = &GameObject::Create("Aura");
        aura->SetActive(false);
        // The aura is assigned after the component is added, so the enable hook must run later
        // than this line to find it.
        robot->AddComponent<OnEnablerobottransform>().auratest = aura;
    });
    EXPECT_TRUE(aura->activeSelf());
    robot->SetActive(false);
    EXPECT_FALSE(aura->activeSelf());
    EXPECT_TRUE(robot->GetComponent<OnEnablerobottransform>()->CallOperation("HurriKickCollider"));
}

class SkinTest : public ::testing::Test {
protected:
    TestWorld world;
    TransformationTextures* skins = nullptr;
    std::vector<MeshRenderer*> parts;  // dragon body, wing, robot part, bus part

    void Build(size_t materials) {
        world.Load("Skins", [&, materials] {
            auto part = [&](const char* name) -> GameObject& {
                GameObject& o = GameObject::Create(name);
                parts.push_back(&o.AddComponent<MeshRenderer>());
                return o;
            };
            GameObject& holder = GameObject::Create("Robot");
            skins = &holder.AddComponent<TransformationTextures>();
            skins->DragonBody = &part("DragonBody");
            skins->DragonWing = &part("DragonWing");
            skins->RobotBody = {&part("RobotBody")};
            skins->BusBody = {&part("BusBody")};
            for (size_t i = 0; i < materials; ++i) {
                // Entry i gets the strength (i + 1) / 10 and each list its own colour channels, so
                // a wrong index or a swapped list shows in the colour: entry 0 is 0.1, entry 3
                // would be 0.4.
                const float v = static_cast<float>(i + 1) / 10.f;
                skins->_Robottexture1.push_back({glm::vec4(v, 0, 0, 1)});
                skins->_Robottexture2.push_back({glm::vec4(0, v, 0, 1)});
                skins->_RobotMaterial.push_back({glm::vec4(0, 0, v, 1)});
                skins->_BusMaterial.push_back({glm::vec4(v, v, 0, 1)});
            }
        });
        world.Step(0.02f);
    }
};

TEST_F(SkinTest, WithNoSavedRobotTheFirstSkinDressesEveryForm) {
    Build(4);
    EXPECT_EQ(skins->vIndex, 0);
    EXPECT_EQ(parts[0]->material().color, glm::vec4(0.1f, 0, 0, 1));
    EXPECT_EQ(parts[1]->material().color, glm::vec4(0, 0.1f, 0, 1));
    EXPECT_EQ(parts[2]->material().color, glm::vec4(0, 0, 0.1f, 1));
    EXPECT_EQ(parts[3]->material().color, glm::vec4(0.1f, 0.1f, 0, 1));
}

TEST_F(SkinTest, ASkinPastTheMaterialListsLeavesThePartsAsTheyAreAndSaysSo) {
    // Saved before Build, since the skin is picked while the scene loads and takes its first step.
    // Two materials give the indices 0 and 1, so 3 has no entry and the parts stay white.
    world.store().SetInt("VehicleIndex", 3);
    Build(2);
    for (MeshRenderer* part : parts) EXPECT_EQ(part->material().color, glm::vec4(1.f));
    EXPECT_TRUE(world.Logged("_RobotMaterial: no entry 3"));
}

TEST(ActiveRobotTest, ShowsTheChosenRobotAndTheVictoryCameraOrOnlyTheCameraForAnUnknownOne) {
    // Here -1 means that nothing is saved, which falls back to the first model, while 7 is past
    // the four models, so no model may stay active.
    for (int chosen : {-1, 0, 2, 7}) {
        TestWorld world;
        if (chosen >= 0) world.store().SetInt("VehicleIndex", chosen);
        std::vector<GameObject*> models;
        GameObject *stage = nullptr, *camera = nullptr;
        world.Load("Victory", [&] {
            stage = &GameObject::Create("Stage");
            stage->SetActive(false);
            auto& show = stage->AddComponent<ActiveRobot>();
            for (int i = 0; i < 4; ++i) {
                models.push_back(&GameObject::Create("Model"));
                show.treerobot.push_back(models.back());
            }
            camera = &GameObject::Create("Camera");
            camera->SetActive(false);
            show.victorycam = camera;
        });
        // The stage is kept inactive until its list and camera are filled in; switching it on is
        // what makes the choice. The models start active, so the ones not chosen have to be
        // switched off.
        stage->SetActive(true);
        const int shown = chosen < 0 ? 0 : chosen;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(models[i]->activeSelf(), i == shown) << chosen << " " << i;
        EXPECT_TRUE(camera->activeSelf());
    }
}

}  // namespace
}  // namespace rf::test
