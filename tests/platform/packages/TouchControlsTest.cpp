/*
 * Drives the on-screen joystick and the held buttons, and checks what game code then reads through
 * CrossPlatformInput. The fixture lays out one canvas with a pad and three buttons, each button
 * carrying a component that turns holding it into an axis, a named button or a key. Some tests
 * call the pointer methods directly and read the result at once; others go through a simulated
 * mouse or touch source and need a Step before the axis follows.
 */
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/packages/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/Screen.h"
#include "support/TestWorld.h"
#include "support/UiBuilders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rf::test {
namespace {

class TouchControlsTest : public ::testing::Test {
protected:
    TestWorld world;
    VirtualJoystick* stick = nullptr;
    Button *climb = nullptr, *fire = nullptr, *key = nullptr;

    void SetUp() override {
        world.Load("Touch", [&] {
            GameObject& canvas = MakeCanvas("Canvas", 0);
            // The rectangle starts at (100, 100) and is 200 by 200, so its centre is (200, 200);
            // every stick position in the tests is measured from there.
            GameObject& pad = MakeElement("Pad", canvas, {100, 100, 200, 200});
            stick = &pad.AddComponent<VirtualJoystick>();
            // Equal to half the pad's width, so an offset of 100 points is full deflection and 50
            // gives 0.5.
            stick->radius = 100.f;
            // The return type is spelled out because a lambda without it would return the object
            // by value, and the components added afterwards would not land on the one in the
            // canvas.
            auto held = [&](const char* name, Rect r) -> GameObject& {
                GameObject& o = MakeElement(name, canvas, r);
                o.AddComponent<Button>();
                return o;
            };
            GameObject& up = held("Up", {900, 100, 100, 60});
            climb = up.GetComponent<Button>();
            up.AddComponent<AxisTouchButton>();
            GameObject& guns = held("Fire", {1000, 100, 100, 60});
            fire = guns.GetComponent<Button>();
            guns.AddComponent<ButtonHandler>().Name = "FireMachineGuns";
            GameObject& e = held("Key", {1100, 100, 100, 60});
            key = e.GetComponent<Button>();
            e.AddComponent<TouchKeyButton>().key = KeyCode::E;
        });
        world.Step(0.02f);
    }
};

TEST_F(TouchControlsTest, TheJoystickGivesItsNamedAxesFromThePadsCentreAndLetsGo) {
    // The offset is 50 of 100 points, hence 0.5. No step is needed, as the axis is published by
    // the call itself.
    stick->PointerDown({250, 200});  // half a radius right of the centre
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Vertical"), 0.f);
    // 300 points above the centre is three radii, which must read as 1 and not 3.
    stick->Drag({200, 500});  // far above: clamped to the rim
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Vertical"), 1.f);
    stick->PointerUp();
    EXPECT_EQ(CrossPlatformInput::GetAxis("Vertical"), 0.f);
}

// The settings' touch sensitivity scales the pad's answer; a damaged value leaves it as built.
TEST_F(TouchControlsTest, TouchSensitivityScalesTheJoystick) {
    const struct {
        float sensitivity;
        float axis;  // a quarter radius right of the centre
    } cases[] = {{1.f, 0.25f}, {2.f, 0.5f}, {0.4f, 0.1f}, {8.f, 1.f}, {-3.f, 0.25f}, {NAN, 0.25f}};
    // The offset of 25 points gives 0.25 before scaling. A sensitivity of 2 makes it 0.5, and 8
    // would make it 2 but is held at 1; -3 and NAN count as no scaling. The pad is released after
    // each case so that the next press starts afresh.
    for (const auto& c : cases) {
        Input::SetTouchSensitivity(c.sensitivity);
        stick->PointerDown({225, 200});
        EXPECT_NEAR(CrossPlatformInput::GetAxis("Horizontal"), c.axis, 1e-4f) << c.sensitivity;
        stick->PointerUp();
    }
}

TEST_F(TouchControlsTest, TheMouseTakesThePadWhenPressedOnIt) {
    // The pointer is given in screen pixels, so the canvas point (200, 250), half a radius above
    // the centre, is converted first.
    world.input().SetPointer({200.f * static_cast<float>(Screen::width()) / Canvas::kReferenceWidth,
                              250.f * static_cast<float>(Screen::height()) / Canvas::kReferenceHeight});
    world.input().PressMouse(0);
    world.Step(0.02f);
    EXPECT_NEAR(CrossPlatformInput::GetAxis("Vertical"), 0.5f, 0.02f);
    world.input().ReleaseMouse(0);
    world.Step(0.02f);
    EXPECT_EQ(CrossPlatformInput::GetAxis("Vertical"), 0.f);
}

// Reference-canvas points to the screen pixels a finger reports.
glm::vec2 OnScreen(float x, float y) {
    // Width and height are scaled separately, so a point halfway across the reference canvas lands
    // halfway across the screen whatever its shape.
    return {x * static_cast<float>(Screen::width()) / Canvas::kReferenceWidth,
            y * static_cast<float>(Screen::height()) / Canvas::kReferenceHeight};
}

TEST_F(TouchControlsTest, AFingerThatTouchesDownOnThePadSteersUntilItLifts) {
    auto screen = std::make_shared<SdlInput>();
    Input::AddSource(screen);
    screen->TouchDown(7, OnScreen(900, 600));  // elsewhere first: not the pad's finger
    screen->TouchDown(0, OnScreen(200, 250));  // half a radius above the centre
    world.Step(0.02f);
    EXPECT_NEAR(CrossPlatformInput::GetAxis("Vertical"), 0.5f, 0.02f);
    // If this finger could take over the pad, the horizontal axis would read -0.5 instead of the 1
    // expected from finger 0.
    screen->TouchMove(7, OnScreen(150, 200));  // the other finger crossing the pad
    screen->TouchMove(0, OnScreen(300, 200));
    world.Step(0.02f);
    EXPECT_NEAR(CrossPlatformInput::GetAxis("Horizontal"), 1.f, 0.02f);
    EXPECT_NEAR(CrossPlatformInput::GetAxis("Vertical"), 0.f, 0.02f);
    screen->TouchUp(0, OnScreen(300, 200));
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.f);
    // Input is reached through static calls rather than through the fixture, so the source added
    // here is also taken out here.
    Input::RemoveSource(screen);
}

TEST_F(TouchControlsTest, HeldButtonsHoldTheirAxisButtonAndKeyUntilReleased) {
    climb->PointerDown();
    fire->PointerDown();
    key->PointerDown();
    // The held state is visible straight after the press, while the one-frame "down" below is
    // checked after a step.
    EXPECT_EQ(CrossPlatformInput::GetAxis("Up/Down"), 1.f);
    EXPECT_TRUE(CrossPlatformInput::GetButton("FireMachineGuns"));
    EXPECT_TRUE(CrossPlatformInput::GetKey(KeyCode::E));
    world.Step(0.02f);
    EXPECT_TRUE(CrossPlatformInput::GetButtonDown("FireMachineGuns"));
    world.Step(0.02f);
    EXPECT_FALSE(CrossPlatformInput::GetButtonDown("FireMachineGuns")) << "down lasts one frame";
    EXPECT_TRUE(CrossPlatformInput::GetButton("FireMachineGuns"));
    climb->PointerUp();
    fire->PointerUp();
    key->PointerUp();
    EXPECT_EQ(CrossPlatformInput::GetAxis("Up/Down"), 0.f);
    EXPECT_FALSE(CrossPlatformInput::GetButton("FireMachineGuns"));
    EXPECT_FALSE(CrossPlatformInput::GetKey(KeyCode::E));
}

TEST_F(TouchControlsTest, HidingAHeldButtonLetsGoOfIt) {
    fire->PointerDown();
    // There is no PointerUp and no step: hiding the button must itself release it, or it would
    // stay held with nothing left to let it go.
    fire->gameObject().SetActive(false);
    EXPECT_FALSE(CrossPlatformInput::GetButton("FireMachineGuns"));
}

TEST_F(TouchControlsTest, TheDevicesStillCountAndTheLargerAxisWins) {
    world.input().SetAxis("Horizontal", -0.3f);
    world.input().Press("FireMissile");
    world.input().PressKey(KeyCode::Q);
    world.Step(0.02f);
    // The larger axis is the one larger in size, sign aside: a plain maximum of -0.3 and the idle
    // pad's 0 would give 0.
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), -0.3f);
    EXPECT_TRUE(CrossPlatformInput::GetButtonDown("FireMissile"));
    EXPECT_TRUE(CrossPlatformInput::GetKey(KeyCode::Q));
    stick->PointerDown({300, 200});
    // The pad's 1 beats the device's -0.3 outright; adding the two would give 0.7.
    EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 1.f);
}

}  // namespace
}  // namespace rf::test
