/*
 * Drives the nitro button, a wheeled car and a few helper components in small hand-built scenes.
 * One fixture wires a button to a pedal, a camera and a game manager, then checks what pressing,
 * releasing and hiding do to them. The other lets a 1200 kg car settle on flat ground and reads
 * its physics after simulated time. Both build their scene inside the callback given to the
 * world's Load, so the wiring is done before a test body touches anything.
 */
#include "forms/AutoTorvo_Camera.h"
#include "forms/FormsTestKit.h"
#include "forms/ShadowRotConst.h"
#include "forms/TankTracksRotator.h"
#include "forms/noscontroller.h"
#include "level/GameManager.h"
#include "platform/packages/VehicleController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/view/Camera.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The nitro button with the package camera and gas pedal, and a game manager whose
// active player is either a car with its own camera placement or one without.
class NitroTest : public ::testing::Test {
protected:
    TestWorld world;
    noscontroller* nitro = nullptr;
    VehicleCamera* camera = nullptr;
    TouchPedal* gas = nullptr;
    GameManager* manager = nullptr;
    GameObject *car = nullptr, *bus = nullptr, *flame = nullptr;

    void SetUp() override {
        world.Load("Nitro", [&] {
            manager = &GameObject::Create("GameManager").AddComponent<GameManager>();
            GameObject& cam = GameObject::Create("TorvoCamera");
            cam.AddComponent<Camera>();
            camera = &cam.AddComponent<VehicleCamera>();
            GameObject& pedal = GameObject::Create("Gas");
            gas = &pedal.AddComponent<TouchPedal>();
            car = &GameObject::Create("Car1");
            auto& own = car->AddComponent<AutoTorvo_Camera>();
            own.camera = camera;
            own.distance = 9.f;
            own.height = 4.f;
            own.TPSOffsetY = 2.f;
            flame = &GameObject::Create("Flame", &car->transform());
            flame->SetActive(false);
            own.Nitro = flame;
            // Inactive from the start, so that switching the car on is an event a test can trigger
            // and observe.
            car->SetActive(false);
            // Carries no camera component of its own and so no flame, which gives the tests a form
            // to press nitro with that lacks both.
            bus = &GameObject::Create("Bus");
            GameObject& button = GameObject::Create("Nitro");
            nitro = &button.AddComponent<noscontroller>();
            nitro->_gas = &pedal;
            nitro->_torvoCam = camera;
        });
    }
};

// No frame is stepped between activation and the checks, so the placement has to happen during
// activation itself. The expected 9, 4 and 2 are the values SetUp put on the car's own component.
TEST_F(NitroTest, TurningIntoACarPlacesThePackageCameraForIt) {
    car->SetActive(true);
    EXPECT_EQ(camera->TPSDistance, 9.f);
    EXPECT_EQ(camera->TPSHeight, 4.f);
    EXPECT_EQ(camera->TPSOffsetY, 2.f);
}

TEST_F(NitroTest, PressingWidensTheViewAndPressesTheGasWithTheCarsFlame) {
    car->SetActive(true);
    manager->activePlayer = car;
    EXPECT_EQ(noscontroller::instance.Get(), nitro);
    nitro->mouseDown();
    EXPECT_TRUE(nitro->nos);
    EXPECT_TRUE(gas->pressed);
    EXPECT_EQ(camera->minimumFOV, 70.f);
    EXPECT_EQ(camera->maximumFOV, 90.f);
    EXPECT_TRUE(flame->activeSelf());
    nitro->mouseUp();
    EXPECT_FALSE(gas->pressed);
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(NitroTest, AFormWithoutItsOwnCameraStillGetsTheGasAndTheWideView) {
    manager->activePlayer = bus;
    nitro->mouseDown();
    EXPECT_TRUE(gas->pressed);
    EXPECT_EQ(camera->maximumFOV, 90.f);
    // Reads the flame's own flag rather than its visibility. The car is inactive in this test, so
    // a check through the hierarchy would pass even if nitro had lit the flame.
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(NitroTest, ReleasingAlwaysRestoresFiftyFiveToSeventy) {
    // A range of 20 to 30 with no press before it shows that release writes fixed numbers and does
    // not bring back a remembered range.
    camera->SetFieldOfViewRange(20.f, 30.f);
    nitro->mouseUp();
    EXPECT_EQ(camera->minimumFOV, 55.f);
    EXPECT_EQ(camera->maximumFOV, 70.f);
}

TEST_F(NitroTest, HidingTheButtonLetsGoOfTheGas) {
    nitro->mouseDown();
    // No mouseUp is sent here. Hiding the button has to clear the pedal by itself, or a button
    // hidden in mid-press would leave the gas held down.
    nitro->gameObject().SetActive(false);
    EXPECT_FALSE(gas->pressed);
}

// A car of the vehicle package on flat ground.
class DrivingTest : public ::testing::Test {
protected:
    TestWorld world;
    VehicleController* car = nullptr;
    Rigidbody* body = nullptr;
    TouchPedal* gas = nullptr;

    void SetUp() override {
        world.Load("Road", [&] {
            Ground(400.f);
            GameObject& root = GameObject::Create("Car");
            root.transform().SetPosition({0, 0.5f, 0});
            body = &root.AddComponent<Rigidbody>();
            body->SetMass(1200.f);
            // Pitch and roll are locked, which leaves yaw as the one free rotation. The steering
            // and shadow tests read that angle.
            body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
            auto& box = root.AddComponent<BoxCollider>();
            // With a height of 0.8 around 0.95 the box spans 0.55 to 1.35 above the root, so its
            // underside stays clear of the ground and the springs carry the car.
            box.SetCenter({0, 0.95f, 0});
            box.SetSize({2, 0.8f, 4.2f});
            car = &root.AddComponent<VehicleController>();
            gas = &GameObject::Create("Gas").AddComponent<TouchPedal>();
            car->gasPedal = gas;
        });
        world.Run(1.f);  // settles on its springs
    }
};

TEST_F(DrivingTest, RestsOnItsWheelsAndDrivesOffOnTheGasPedal) {
    EXPECT_EQ(car->groundedWheels(), 4);
    EXPECT_NEAR(body->velocity().y, 0.f, 0.1f);
    EXPECT_GT(body->position().y, -0.1f);
    gas->SetPressed(true);
    world.Run(2.f);
    EXPECT_GT(car->forwardSpeed(), 15.f);
    EXPECT_GT(body->position().z, 10.f);
    EXPECT_NEAR(body->position().x, 0.f, 0.2f);
}

TEST_F(DrivingTest, SteersWithTheHorizontalAxisOnlyWhileMoving) {
    world.input().SetAxis("Horizontal", 1.f);
    world.Run(0.5f);
    // Half a second of full steering at a standstill must not turn the car. The axis stays held
    // afterwards, so the gas is the only input that changes before the yaw is read.
    EXPECT_NEAR(body->transform().eulerAngles().y, 0.f, 0.5f);
    gas->SetPressed(true);
    world.Run(2.f);
    const float yaw = body->transform().eulerAngles().y;
    EXPECT_GT(yaw, 20.f);
    EXPECT_LT(yaw, 180.f);
    EXPECT_GT(body->position().x, 1.f);
}

TEST_F(DrivingTest, TheTanksTracksScrollByTheMultiplierTimesSpeedEachFrame) {
    GameObject& tracks = GameObject::Create("Tracks", &car->transform());
    auto& renderer = tracks.AddComponent<MeshRenderer>();
    renderer.SetTextureOffset({0.f, 0.25f});
    auto& rotator = car->gameObject().AddComponent<TankTracksRotator>();
    rotator.TankTracks = &renderer;
    rotator.OffsetMultiplier = 0.01f;
    world.Step(0.02f);
    world.Step(0.05f);
    EXPECT_NEAR(renderer.material().textureOffset.x, 0.f, 1e-3f)
        << "a standing tank's tracks stand";
    body->SetVelocity({0, 0, 10.f});
    // Taken as a baseline because the settled car may already have moved the texture slightly,
    // within the tolerance above.
    const float before = renderer.material().textureOffset.x;
    world.Step(0.001f);  // no physics step: the speed stays 10
    // The shift is multiplier times speed, 0.01 * 10 = 0.1 for the frame, and is not scaled by its
    // duration. Scaled by 0.001 s it would be 0.0001 and this check would fail.
    EXPECT_NEAR(renderer.material().textureOffset.x, before - 0.1f, 2e-3f);
    EXPECT_EQ(renderer.material().textureOffset.y, 0.25f);
}

TEST_F(DrivingTest, TheShadowLiesFlatAndTurnsWithTheHeading) {
    GameObject& shadow = GameObject::Create("Shadow", &car->transform());
    shadow.AddComponent<ShadowRotConst>();
    body->SetRotation(Transform::QuatFromEuler({0, 40, 0}));
    world.Step(0.001f);
    const glm::vec3 e = shadow.transform().eulerAngles();
    EXPECT_NEAR(e.x, 90.f, 0.1f);
    EXPECT_NEAR(e.y, 40.f, 0.5f);
}

// Held up on its springs the car's root is above the ground; its shadow lies on the
// ground right under it, driving off and backing up alike.
TEST_F(DrivingTest, TheShadowLiesOnTheGroundUnderTheCarForwardAndInReverse) {
    GameObject& shadow = GameObject::Create("Shadow", &car->transform());
    shadow.transform().SetLocalPosition({0, 0.03f, 0});
    shadow.AddComponent<ShadowRotConst>();
    // Reverse follows forward in the same run, so the second pass first has to lose the speed of
    // the first. Each direction is sampled four times, half a second apart.
    for (const float pedal : {1.f, -1.f}) {
        world.input().SetAxis("Vertical", pedal);
        for (int i = 0; i < 4; ++i) {
            world.Run(0.5f);
            const glm::vec3 at = car->transform().position(), s = shadow.transform().position();
            // The height is compared with the ground, not with the car. A shadow that merely kept
            // its local offset would sit at the root's height plus 0.03.
            EXPECT_NEAR(s.y, 0.03f, 0.02f) << "pedal " << pedal << ", car at height " << at.y;
            EXPECT_LT(glm::distance(glm::vec2(s.x, s.z), glm::vec2(at.x, at.z)), 0.01f)
                << "pedal " << pedal;
        }
    }
    // Without this the second pass could have sampled a car that was still rolling forward.
    EXPECT_LT(car->forwardSpeed(), -1.f) << "the car backed up";
}

TEST_F(DrivingTest, ThePackageCameraWidensWithSpeed) {
    GameObject& cam = GameObject::Create("Cam");
    auto& camera = cam.AddComponent<Camera>();
    auto& follow = cam.AddComponent<VehicleCamera>();
    world.Step(0.02f);
    // The test assigns no target, so the camera has to find the car by itself within one frame.
    EXPECT_EQ(follow.Following(), &car->transform());
    EXPECT_NEAR(camera.fieldOfView, 55.f, 1.f);
    gas->SetPressed(true);
    world.Run(3.f);
    EXPECT_GT(camera.fieldOfView, 65.f);
    EXPECT_LE(camera.fieldOfView, 70.f);
}

}  // namespace
}  // namespace rf::test
