/*
 * Follows the tree's power from the pickup that grants it to the timed switch-off, and the tree's
 * attack with its button lock and shield. In the pickup tests a walker is moved into the trigger,
 * which turns on the leaf collider, the leaves and the filler through the tree's component. Time
 * is then advanced to just before and just after each deadline, since the order and length of the
 * delays are what these tests hold fixed.
 */
#include "forms/FormsTestKit.h"
#include "forms/TreeDamage.h"
#include "forms/TreeEffect.h"
#include "forms/TreePickup.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

class TreeFormTest : public ::testing::Test {
protected:
    TestWorld world;
    TreeDamage* power = nullptr;
    GameObject *pickup = nullptr, *leaves = nullptr, *filler = nullptr, *walker = nullptr;
    Collider* leafCollider = nullptr;

    void SetUp() override {
        world.Load("Trees", [&] {
            GameObject& tree = GameObject::Create("Tree_1");
            auto& sphere = GameObject::Create("LeafPower", &tree.transform()).AddComponent<SphereCollider>();
            sphere.SetIsTrigger(true);
            // The collider is switched off while its object stays active, so enabled() is what
            // tells whether the power is on.
            sphere.SetEnabled(false);
            leafCollider = &sphere;
            leaves = &GameObject::Create("Leaves", &tree.transform());
            leaves->SetActive(false);
            filler = &GameObject::Create("PowerFiller");
            filler->SetActive(false);
            power = &tree.AddComponent<TreeDamage>();
            power->coll = &sphere;
            power->leavesEffect = leaves;
            power->powerfiller = filler;

            pickup = &GameObject::Create("Pickup");
            pickup->transform().SetPosition({0, 1, 0});
            pickup->AddComponent<SphereCollider>().SetIsTrigger(true);
            pickup->AddComponent<TreePickup>().treeObject = power;

            walker = &GameObject::Create("Walker");
            walker->transform().SetPosition({10, 1, 0});
            // With gravity off, the walker keeps the pickup's height of 1 while it waits 10 m
            // away.
            walker->AddComponent<Rigidbody>().SetUseGravity(false);
            walker->AddComponent<SphereCollider>();
        });
        world.Step(0.02f);
    }
    // Three steps inside the pickup give its trigger time to fire, then three follow outside;
    // these 0.12 s count toward the times the tests measure.
    void Touch() {
        walker->transform().SetPosition({0, 1, 0});
        world.Run(0.06f);
        walker->transform().SetPosition({10, 1, 0});
        world.Run(0.06f);
    }
};

TEST_F(TreeFormTest, OnlyAPlayerTakesAPickup) {
    walker->tag = "Enemy";
    Touch();
    EXPECT_TRUE(pickup->activeSelf());
    EXPECT_FALSE(leafCollider->enabled());
}

TEST_F(TreeFormTest, ThePowerLastsTenSecondsAndThePickupReturnsFiveSecondsLater) {
    walker->tag = "Player";
    Touch();
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_TRUE(leafCollider->enabled());
    EXPECT_TRUE(leaves->activeSelf());
    EXPECT_TRUE(filler->activeSelf());
    // Counted from the start of Touch, the checks fall at about 9.82 and 10.12 s for the power,
    // then 14.92 and 15.12 s for the pickup, on either side of 10 and 15.
    world.Run(9.7f);
    EXPECT_TRUE(leafCollider->enabled());
    world.Run(0.3f);
    EXPECT_FALSE(leafCollider->enabled());
    EXPECT_FALSE(leaves->activeSelf());
    EXPECT_FALSE(pickup->activeSelf());
    world.Run(4.8f);
    EXPECT_FALSE(pickup->activeSelf());
    world.Run(0.2f);
    EXPECT_TRUE(pickup->activeSelf());
}

TEST_F(TreeFormTest, ASecondPowerWithinTenSecondsStillEndsAtTheFirstSwitchOff) {
    power->EffectEnabled();
    world.Run(6.f);
    power->EffectEnabled();
    world.Run(4.1f);
    EXPECT_FALSE(leafCollider->enabled()) << "the first switch-off runs at its own time";
    // This third call comes at 10.1 s. The second call's own switch-off is not due before 16 s, so
    // the check at 12.1 s still finds the power on.
    power->EffectEnabled();
    world.Run(2.f);
    EXPECT_TRUE(leafCollider->enabled());
}

TEST(TreeEffectTest, TheAttackLocksEveryPowerButtonAndShowsTheShieldForFourPointTwoSeconds) {
    TestWorld world;
    TreeEffect* effect = nullptr;
    Button* button = nullptr;
    int presses = 0;
    GameObject* shield = nullptr;
    AudioSource* steps = nullptr;
    world.Load("Tree", [&] {
        GameObject& tree = GameObject::Create("Tree_2");
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"attack1", AnimatorParameter::Type::Trigger}};
        c->layers = {{"Base", 1.f, "S", {{"S"}}}, {"Attack", 0.f, "S", {{"S"}}}};
        auto& anim = tree.AddComponent<Animator>();
        anim.controller = c;
        effect = &tree.AddComponent<TreeEffect>();
        effect->anim = &anim;
        shield = &GameObject::Create("Shield", &tree.transform());
        shield->SetActive(false);
        effect->leavesshield = shield;
        button = &GameObject::Create("Attack").AddComponent<Button>();
        button->AddListener([&] { ++presses; });
        effect->powersbtn = {&button->gameObject()};
        steps = &tree.AddComponent<AudioSource>();
        effect->tree = steps;
        effect->treewalk = {AudioClip::Make("left"), AudioClip::Make("right")};
    });
    world.Step(0.02f);
    effect->Attack1();
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_EQ(effect->anim->GetLayerWeight(1), 1.f);
    // At 4.1 s the button is still locked, so a click must not reach the listener; at 4.3 s it
    // does.
    world.Run(4.1f);
    button->Click();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(shield->activeSelf());
    world.Run(0.2f);
    button->Click();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_EQ(effect->anim->GetLayerWeight(1), 0.f);

    effect->CallOperation("FL");
    effect->CallOperation("FR");
    // Each footstep operation plays one sound; a total of exactly 2 also means that the attack
    // played none on this source.
    EXPECT_EQ(steps->oneShotCount(), 2);
}

}  // namespace
}  // namespace rf::test
