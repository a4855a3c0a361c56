/*
 * Takes the dragon from walking to flight and back, and checks its lift, keys, attacks and attack
 * animation. Build puts the body, the walking components, the key panel and the flight controller
 * on one object and links them to each other. FlyingDragon then hands control from walking to
 * flight at once, and touching the ground while flying hands it back, together with gravity and
 * the matching buttons. Tests hold the up or down control between world steps, or call a handler
 * directly when exact amounts matter.
 */
#include "forms/ControlPanel.h"
#include "forms/DragonAttack.h"
#include "forms/DragonFlyController.h"
#include "forms/FormsTestKit.h"
#include "forms/HelicopterController.h"
#include "platform/animation/Animator.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchControls.h"
#include "platform/physics/CapsuleCollider.h"

#include <gmock/gmock.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

// The dragon as the level builds it, without the level around it.
class DragonTest : public ::testing::Test {
protected:
    TestWorld world;
    DamageJournal damage;
    // These pointers refer to objects owned by the loaded scene. They are null until Build has
    // run.
    DragonFlyController* dragon = nullptr;
    HelicopterController* flight = nullptr;
    ControlPanel* panel = nullptr;
    Rigidbody* body = nullptr;
    GameObject *flyButton = nullptr, *flyControl = nullptr, *groundFire = nullptr, *flyFire = nullptr;

    void Build(glm::vec3 at = {0, 0.1f, 0}) {
        world.Load("Dragon", [&, at] {
            damage.Wire();
            Ground();
            GameObject& root = GameObject::Create("Dragon");
            root.transform().SetPosition(at);
            body = &root.AddComponent<Rigidbody>();
            body->SetMass(300.f);
            auto& capsule = root.AddComponent<CapsuleCollider>();
            capsule.SetRadius(1.f);
            capsule.SetHeight(3.f);
            // A capsule 3 m high centred at 1.5 m reaches from 0 to 3 m, so the body's position is
            // the height of the dragon's feet.
            capsule.SetCenter({0, 1.5f, 0});
            root.AddComponent<ThirdPersonCharacter>();
            root.AddComponent<ThirdPersonUserControl>();
            panel = &root.AddComponent<ControlPanel>();
            flight = &root.AddComponent<HelicopterController>();
            flight->HelicopterModel = body;
            flight->controlPanel = panel;
            flight->_engineForce = 0.4f;
            dragon = &root.AddComponent<DragonFlyController>();
            dragon->dragonrigidbody = body;
            dragon->vinput = root.GetComponent<ThirdPersonUserControl>();
            dragon->vcontroller = root.GetComponent<ThirdPersonCharacter>();
            dragon->helicontroller = flight;
            dragon->helicontrolpanel = panel;
            // The two controllers point at each other: the dragon switches the flight on, and the
            // flight needs a way back to end it on landing. Both links are set before the first
            // step.
            flight->dragonfly = dragon;
            auto ui = [](const char* name, bool shown) {
                GameObject& o = GameObject::Create(name);
                o.SetActive(shown);
                return &o;
            };
            flyButton = ui("FlyButton", true);
            // Up and FlyFire start shown and GroundFire hidden, the opposite of what walking
            // needs. A test that finds them the other way round after Build knows that the dragon
            // itself set them.
            flyControl = ui("Up", true);
            groundFire = ui("GroundFire", false);
            flyFire = ui("FlyFire", true);
            dragon->flyButton = flyButton;
            dragon->flycontrol = {flyControl};
            dragon->groundfire = groundFire;
            dragon->Flyfire = flyFire;
        });
        world.Step(0.02f);
    }
};

TEST_F(DragonTest, StartsWalkingWithTheFlightControlsOutOfReachUntilTakeOff) {
    Build();
    EXPECT_FALSE(flyControl->activeSelf());
    EXPECT_FALSE(flyFire->activeSelf());
    EXPECT_TRUE(groundFire->activeSelf());
    EXPECT_TRUE(flyButton->activeSelf());
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(body->useGravity());
    // No step follows this call, so the buttons, the components and the body's gravity and drag
    // must all change within it.
    dragon->FlyingDragon();
    EXPECT_TRUE(flyControl->activeSelf());
    EXPECT_TRUE(flyFire->activeSelf());
    EXPECT_FALSE(groundFire->activeSelf());
    EXPECT_FALSE(flyButton->activeSelf());
    EXPECT_TRUE(flight->enabled());
    EXPECT_FALSE(dragon->vcontroller->enabled());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->drag(), 1.f);
}

TEST_F(DragonTest, ClimbsWithTheUpButtonAndLandsOnTheGroundButNotOnABarrel) {
    Build();
    dragon->FlyingDragon();
    flight->DragonUp(true);
    world.Run(1.f);
    flight->DragonUp(false);
    EXPECT_GT(body->position().y, 3.f);
    // The flight began right beside the ground, so taking off from it must not be mistaken for a
    // landing.
    EXPECT_TRUE(flight->enabled());

    GameObject& barrel = Target("Barrel", "Barrel", body->position() + glm::vec3(0, 0.3f, 0));  // overlapping
    barrel.GetComponent<BoxCollider>()->SetSize({6, 1, 6});
    world.Run(0.2f);
    EXPECT_TRUE(flight->enabled()) << "a barrel does not land the dragon";
    // Taken away so that the 6 m wide box does not hold the dragon up during the descent.
    barrel.SetActive(false);

    flight->DragonDown(true);
    EXPECT_TRUE(world.RunUntil([&] { return !flight->enabled(); }, 300));
    flight->DragonDown(false);
    EXPECT_TRUE(dragon->vcontroller->enabled());
    EXPECT_TRUE(body->useGravity());
    // Landing must clear this flag as well, because key moves are refused while it is set and the
    // next flight would start unable to move.
    EXPECT_FALSE(flight->IsOnGround);
}

// Landing hides the descend button under the finger, so no release reaches it: the
// next take-off must not start with the descend still held.
TEST_F(DragonTest, ADescendHeldIntoALandingEndsWithTheFlight) {
    Build({0, 3, 0});
    dragon->FlyingDragon();
    flight->DragonDown(true);
    ASSERT_TRUE(world.RunUntil([&] { return !flight->enabled(); }, 300));
    // DragonDown(false) is never called in this test, so only the landing can have cleared the
    // held descend.
    EXPECT_FALSE(flight->Down);
    dragon->FlyingDragon();
    flight->DragonUp(true);
    world.Run(1.f);
    EXPECT_GT(body->position().y, 3.f) << "the climb is not cancelled by a descend left over";
}

TEST_F(DragonTest, NoLiftAtTheEffectiveHeightButFullDownwardPush) {
    Build({0, 100, 0});
    dragon->FlyingDragon();
    // Take-off sets the drag to 1. It is removed here, and the speed zeroed after one step, so
    // that the speed read below comes from a single step's push alone.
    body->SetDrag(0.f);
    world.Step(0.02f);
    body->SetVelocity(glm::vec3(0.f));
    flight->DragonUp(true);
    world.Step(0.02f);
    EXPECT_NEAR(body->velocity().y, 0.f, 1e-3f);
    flight->DragonUp(false);
    flight->DragonDown(true);
    world.Step(0.02f);
    // Force 0.4 times 50 for a 0.02 s step gives 0.4 m/s downward. At this same height the upward
    // push gave nothing, so the height limit applies to climbing only.
    EXPECT_NEAR(body->velocity().y, -0.4f * 50.f * 0.02f, 0.01f);
}

TEST_F(DragonTest, SpeedKeysMoveTheLiftButNeverBelowThree) {
    Build({0, 30, 0});
    dragon->FlyingDragon();
    // Starts exactly on the lower limit, so holding SpeedDown for several steps must change
    // nothing.
    flight->_engineForce = 3.f;
    CrossPlatformInput::PressKey(panel->SpeedDown);
    world.Run(0.2f);
    EXPECT_EQ(flight->_engineForce, 3.f);
    CrossPlatformInput::ReleaseKey(panel->SpeedDown);
    CrossPlatformInput::PressKey(panel->SpeedUp);
    world.Step(0.02f);
    CrossPlatformInput::ReleaseKey(panel->SpeedUp);
    // The key was held for one step of 0.02 s, which adds 0.5 to the 3.
    EXPECT_EQ(flight->_engineForce, 3.5f);
}

TEST_F(DragonTest, KeyMovesDriftBackAndAreBlockedOnTheGround) {
    Build({0, 30, 0});
    std::vector<PressedKeyCode> fwd{PressedKeyCode::ForwardPressed};
    flight->IsOnGround = true;
    flight->OnKeyPressed(fwd);
    EXPECT_EQ(flight->hMove.y, 0.f);
    flight->IsOnGround = false;
    // Called directly and not through world steps, so the number of calls is exact: three calls
    // come to 0.06, and the call without keys then takes 0.02 off, leaving 0.04.
    for (int i = 0; i < 3; ++i) flight->OnKeyPressed(fwd);
    EXPECT_NEAR(flight->hMove.y, 0.06f, 1e-5f);
    flight->OnKeyPressed({});
    EXPECT_NEAR(flight->hMove.y, 0.04f, 1e-5f);
}

TEST_F(DragonTest, TheKeyPanelRaisesTheHeldKeysInOrderEveryStep) {
    Build();
    std::vector<std::vector<PressedKeyCode>> heard;
    panel->KeyPressed.push_back([&](const std::vector<PressedKeyCode>& keys) { heard.push_back(keys); });
    panel->SetEnabled(true);
    CrossPlatformInput::PressKey(panel->TurnRight);
    // Pressed after TurnRight but expected before it, so the list follows the panel's own order
    // and not the order of pressing.
    CrossPlatformInput::PressKey(panel->SpeedUp);
    world.Step(0.02f);
    ASSERT_FALSE(heard.empty());
    EXPECT_THAT(heard.back(), ElementsAre(PressedKeyCode::SpeedUpPressed, PressedKeyCode::TurnRightPressed));
    CrossPlatformInput::ReleaseKey(panel->TurnRight);
    CrossPlatformInput::ReleaseKey(panel->SpeedUp);
    world.Step(0.02f);
    // With no key held the panel still has to call its listeners, with an empty list. The flight
    // controller needs that call, since it is what lets a key move drift back to zero.
    EXPECT_TRUE(heard.back().empty());
}

TEST_F(DragonTest, GroundAttacksReachFifteenMetresAndNoFurther) {
    Build();
    GameObject& attacker = GameObject::Create("Attack");
    auto& attack = attacker.AddComponent<DragonAttack>();
    Target("InsideRobot", "Enemy", {14.f, 1, 0});
    // The attack stands at the origin, so 14 m and 16.5 m lie on either side of the 15 m reach.
    // PlayerRobot at 3 m is well inside it and is spared by its tag.
    Target("OutsideRobot", "Enemy", {16.5f, 1, 0});
    Target("PlayerRobot", "Player", {3.f, 1, 0});
    world.Step(0.02f);
    attack.Lightning();
    attack.Trailing();
    EXPECT_THAT(damage.lines, ElementsAre("robot:InsideRobot:1000", "robot:InsideRobot:1000"));
}

TEST_F(DragonTest, AttackButtonsWeightTheGroundAttackLayerForTheirClip) {
    Build();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Fly", AnimatorParameter::Type::Bool}, {"atk4", AnimatorParameter::Type::Trigger},
                     {"atk5", AnimatorParameter::Type::Trigger}, {"flyfire", AnimatorParameter::Type::Trigger}};
    // Three layers, because the ground attack uses index 2. They start at weight 0, so a weight of
    // 1 can only come from the attack.
    for (int i = 0; i < 3; ++i) c->layers.push_back({fmt::format("L{}", i), 0.f, "S", {{"S"}}});
    auto& anim = dragon->gameObject().AddComponent<Animator>();
    anim.controller = c;
    dragon->dragonanim = &anim;
    dragon->GroundAttack_2();
    EXPECT_EQ(anim.GetLayerWeight(2), 1.f);
    // The weight still holds at 7.4 s and is gone by 7.6 s, so the time set for this clip has to
    // end between the two.
    world.Run(7.4f);
    EXPECT_EQ(anim.GetLayerWeight(2), 1.f);
    world.Run(0.2f);
    EXPECT_EQ(anim.GetLayerWeight(2), 0.f);
}

}  // namespace
}  // namespace rf::test
