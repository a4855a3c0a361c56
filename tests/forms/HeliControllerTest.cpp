/*
 * Flies a helicopter through a small physics scene in 0.02 s steps and compares engine force,
 * motion, missile count, sound and rotor angle with worked values. Build loads the scene and fills
 * the pointers the tests use, so it has to come first in a test. The tests then set the
 * controller's fields or the virtual controls, advance the world, and read the result back from
 * the controller or its body.
 */
#include "forms/FormsTestKit.h"
#include "forms/HeliController.h"
#include "forms/HeliPropeller.h"
#include "forms/HeliSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/TouchControls.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// A helicopter in the open air, with no game manager around (no enemy is asked for).
class HeliTest : public ::testing::Test {
protected:
    TestWorld world;
    HeliController* heli = nullptr;
    Rigidbody* body = nullptr;
    Transform* shell = nullptr;
    int missiles = 0;

    // The configure callback runs last, so a test can override what is set up here while the scene
    // is still loading.
    void Build(glm::vec3 at = {0, 20, 0}, std::function<void(HeliController&)> configure = {}) {
        world.Load("Heli", [&, at, configure] {
            Ground();
            GameObject& root = GameObject::Create("Heli");
            root.transform().SetPosition(at);
            body = &root.AddComponent<Rigidbody>();
            body->SetMass(600.f);
            root.AddComponent<BoxCollider>().SetSize({2, 1.5f, 4});
            shell = &GameObject::Create("CopterBody", &root.transform()).transform();
            GameObject::Create("HeliPivot", &root.transform());
            GameObject& muzzle = GameObject::Create("Muzzle", &root.transform());
            heli = &root.AddComponent<HeliController>();
            heli->copterBody = shell;
            heli->bulletSpawnPoint = &muzzle.transform();
            heli->missile = Prefab{"Missile", [this]() -> GameObject& {
                                       ++missiles;
                                       return GameObject::Create("Missile");
                                   }};
            if (configure) configure(*heli);
        });
    }
};

// The force wakes at 1300 even with a maximum of 0; the reported value is 0 at once, and the force
// itself falls to 0 as steps run.
TEST_F(HeliTest, WakesWithItsEngineAtThirteenHundredAndReportsNoEngineWhenItsMaximumIsZero) {
    Build({0, 20, 0}, [](HeliController& h) { h.MaxEngineForce = 0.f; });
    EXPECT_EQ(heli->CurEngineForce, 1300.f);
    EXPECT_EQ(heli->GetEngineForceValue(), 0.f);
    EXPECT_EQ(heli->_minAngle, 360.f - heli->MaxAngle);
    EXPECT_TRUE(heli->_heliPivot);
    world.Run(0.5f);  // no division by zero in the sound either
    EXPECT_EQ(heli->CurEngineForce, 0.f);
}

TEST_F(HeliTest, ExactlyThirtyPercentOfTheMaximumCountsAsGrounded) {
    Build();
    // The first force sits exactly on the limit and the second one unit above it, so a strict
    // comparison is what separates them.
    heli->CurEngineForce = 0.3f * heli->MaxEngineForce;
    heli->EnableControls = false;
    world.Step(0.02f);
    EXPECT_FALSE(heli->_takeOff);
    heli->CurEngineForce = 0.3f * heli->MaxEngineForce + 1.f;
    world.Step(0.02f);
    EXPECT_TRUE(heli->_takeOff);
}

TEST_F(HeliTest, HoversNearNinetyPercentWithTheClimbAxisReleased) {
    Build();
    world.Run(3.f);
    // For 600 kg and a gravity of 9.81, the hover force is 5850 N against a weight of 5886 N: a
    // sink of 0.06 m/s per second, or about 0.27 m in 3 s, inside the 1.5 m allowed below.
    EXPECT_NEAR(heli->CurEngineForce, 0.9f * heli->MaxEngineForce, 0.9f * heli->MaxEngineForce * 0.03f);
    // The hover force (mass x 9.75) nearly holds the weight.
    EXPECT_NEAR(body->position().y, 20.f, 1.5f);
}

TEST_F(HeliTest, ClimbingWhileSinkingAddsFiveThousandPerUnitLost) {
    Build();
    world.Step(0.02f);
    // Ask the same step twice, once sinking by 0.1 since the last step and once not:
    // the difference in upward velocity is the sink term's push.
    auto climbStep = [&](float lostHeight) {
        // Velocity, force and last position are reset on each call, so the two runs differ just in
        // the height they seem to have lost.
        body->SetVelocity(glm::vec3(0.f));
        heli->_lastPos = body->position() + glm::vec3(0, lostHeight, 0);
        heli->CurEngineForce = 1500.f;
        CrossPlatformInput::SetAxis("Up/Down", 1.f);
        world.Step(0.02f);
        CrossPlatformInput::SetAxis("Up/Down", 0.f);
        return body->velocity().y;
    };
    const float level = climbStep(0.f);
    const float sinking = climbStep(0.1f);
    // Change of velocity times mass over the step gives the force: 0.1 lost at 5000 per unit is
    // 500 N, which changes the speed of 600 kg by about 0.017 m/s in 0.02 s.
    EXPECT_NEAR((sinking - level) * body->mass() / 0.02f, 0.1f * 5000.f, 25.f);
}

TEST_F(HeliTest, YawTurnsOnlyPastHalfAndDampsOnlyStrictlyInside) {
    Build();
    world.Step(0.02f);
    auto spinAfter = [&](float h) {
        body->SetAngularVelocity({0, 1.f, 0});
        CrossPlatformInput::SetAxis("Horizontal", h);
        world.Step(0.02f);
        return body->angularVelocity().y;
    };
    const float free = spinAfter(0.5f);   // neither turned nor damped
    EXPECT_NEAR(spinAfter(-0.5f), free, 1e-4f);
    EXPECT_LT(spinAfter(0.49f), free - 0.01f);  // damped toward 0
    EXPECT_GT(spinAfter(0.51f), free);          // turned toward RotationSpeed
}

TEST_F(HeliTest, MissilesAreMoreThanTwiceTheRateApart) {
    Build();
    auto fire = [&] {
        CrossPlatformInput::SetButtonDown("FireMissile");
        world.Step(0.02f);
        CrossPlatformInput::SetButtonUp("FireMissile");
        world.Step(0.02f);
    };
    world.Run(2.1f);  // the first missile needs a time past 0 + missileRate
    fire();
    EXPECT_EQ(missiles, 1);
    // Counted from the first shot, the next presses fall at 3.0 s and 4.14 s. The refused one must
    // not restart the wait, or the last press, 1.14 s after it, would be refused too.
    world.Run(2.96f);  // 3 s after the first
    fire();
    EXPECT_EQ(missiles, 1);
    world.Run(1.1f);  // past 4 s
    fire();
    EXPECT_EQ(missiles, 2);
}

TEST_F(HeliTest, AboveMaxHeightItEasesDownOnePercentOfTheGapPerStep) {
    Build({0, 80, 0}, [](HeliController& h) { h.MaxHeight = 60.f; });
    heli->EnableControls = false;
    body->SetUseGravity(false);
    world.Step(0.02f);
    const float before = body->position().y;
    world.Step(0.02f);
    EXPECT_NEAR(body->position().y, before - 0.01f * (before - 60.f), 0.05f);
    // Ten seconds are 500 steps: a gap of 20 shrinks to 20 x 0.99^500, about 0.13, so the height
    // nears 60 without reaching it.
    world.Run(10.f);
    EXPECT_GT(body->position().y, 60.f);
    EXPECT_LT(body->position().y, before);
}

TEST_F(HeliTest, TheEngineSoundFollowsTheEngineForce) {
    Build();
    GameObject& sound = GameObject::Create("Sound", &heli->transform());
    sound.AddComponent<AudioSource>();
    auto& sounds = sound.AddComponent<HeliSounds>();
    world.Step(0.02f);
    const float v = heli->GetEngineForceValue();
    EXPECT_NEAR(sounds._heliEngineForceValue, v, 0.02f);
    EXPECT_NEAR(sound.GetComponent<AudioSource>()->pitch, v + 0.1f, 0.02f);
}

TEST_F(HeliTest, RotorsSpinThreeHundredDegreesASecondWithTheInitialValues) {
    Build();
    GameObject& blades = GameObject::Create("Blades", &heli->transform());
    auto& rotor = heli->gameObject().AddComponent<HeliPropeller>();
    rotor.HeliBlades = &blades.transform();
    // 0.2 s at 300 degrees a second is 60 degrees, short of a full turn, so the angle has not
    // wrapped.
    world.Run(0.2f);
    EXPECT_NEAR(blades.transform().localEulerAngles().y, 60.f, 1.f);
}

}  // namespace
}  // namespace rf::test
