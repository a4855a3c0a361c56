/*
 * Checks that SDL events become the keys, axes, buttons and touches the game reads through Input.
 * Small builders make the events, which go straight to SdlInput::HandleEvent without a window or a
 * real device. SdlInput gathers them until the next world Step, and only then do the Input
 * readings change, so the tests alternate events and steps. A press and release between two steps
 * must still be seen for a frame, while mouse motion counts only for the frame it arrived in.
 */
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The event is zeroed first, so fields not set here read as 0. Only the scancode is filled in, not
// the keycode, so the mapping under test goes by the key's position.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Mouse(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}

// SDL counts y downwards, so a negative dy is a move up.
SDL_Event Motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Scales a tilt from -1 to 1 to SDL's 16-bit range, so -0.6 becomes -19660. A tilt beyond 1 would
// not fit into Sint16.
SDL_Event Stick(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767.f);
    return e;
}

SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The window's keyboard and mouse as the game reads them through Input, one frame
// after another.
class SdlInputTest : public ::testing::Test {
  protected:
    TestWorld world;
    std::shared_ptr<SdlInput> sdl = std::make_shared<SdlInput>();

    void SetUp() override {
        // The source is added after the world exists, since a new world starts with no input.
        Input::AddSource(sdl);
        world.Load("Level", [] {});
    }
    // Sends both edges with no step between them, as a key struck faster than a frame.
    void Tap(SDL_Scancode scancode) {
        sdl->HandleEvent(Key(SDL_KEYDOWN, scancode));
        sdl->HandleEvent(Key(SDL_KEYUP, scancode));
    }
};

TEST_F(SdlInputTest, KeysDriveTheGameControls) {
    struct Case {
        SDL_Scancode scancode;
        const char* axis;
        float value;
    };
    const Case axes[] = {
        {SDL_SCANCODE_W, "Vertical", 1.f},    {SDL_SCANCODE_DOWN, "Vertical", -1.f},
        {SDL_SCANCODE_A, "Horizontal", -1.f}, {SDL_SCANCODE_RIGHT, "Horizontal", 1.f},
        {SDL_SCANCODE_E, "Up/Down", 1.f},     {SDL_SCANCODE_PAGEUP, "Up/Down", 1.f},
        {SDL_SCANCODE_Q, "Up/Down", -1.f},    {SDL_SCANCODE_PAGEDOWN, "Up/Down", -1.f},
    };
    // Each key is released and stepped before the next one, as a key still held would merge into
    // the next reading: E and Page Up both drive "Up/Down".
    for (const Case& c : axes) {
        sdl->HandleEvent(Key(SDL_KEYDOWN, c.scancode));
        world.Step();
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << SDL_GetScancodeName(c.scancode);
        sdl->HandleEvent(Key(SDL_KEYUP, c.scancode));
        world.Step();
        EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.f) << SDL_GetScancodeName(c.scancode);
    }

    const std::pair<SDL_Scancode, const char*> buttons[] = {{SDL_SCANCODE_SPACE, "FireMachineGuns"},
                                                            {SDL_SCANCODE_F, "FireMissile"},
                                                            {SDL_SCANCODE_ESCAPE, "Cancel"}};
    for (const auto& [scancode, button] : buttons) {
        sdl->HandleEvent(Key(SDL_KEYDOWN, scancode));
        world.Step();
        EXPECT_TRUE(Input::GetButtonDown(button)) << button;
        sdl->HandleEvent(Key(SDL_KEYUP, scancode));
        world.Step();
        // The up edge shows in the very step that takes up the release.
        EXPECT_TRUE(Input::GetButtonUp(button)) << button;
    }

    const std::pair<SDL_Scancode, KeyCode> keys[] = {
        {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape},  // Android's Back pauses as Escape does
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}};
    for (const auto& [scancode, key] : keys) {
        sdl->HandleEvent(Key(SDL_KEYDOWN, scancode));
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(key)) << SDL_GetScancodeName(scancode);
        // The release must be stepped before the next pair. Escape and Back give the same KeyCode,
        // and without a frame in between the second would show no new down edge.
        sdl->HandleEvent(Key(SDL_KEYUP, scancode));
        world.Step();
    }
}

TEST_F(SdlInputTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    Tap(SDL_SCANCODE_SPACE);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("FireMachineGuns"));
    // The release that arrived along with the press is taken up only now.
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetButton("FireMachineGuns"));

    // Key repeats of a held key are no new presses.
    sdl->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    world.Step();
    sdl->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W, true));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // Lets go of W although no key-up event came, and the game sees a normal up edge.
    sdl->ReleaseAll();
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputTest, MouseMovesTheLookAxesOnlyInTheFrameItMoved) {
    // Motions within one frame add up: 10 + 5 = 15 across and 0 - 20 = -20 down, which is read as
    // +20 because the axis points up.
    sdl->HandleEvent(Motion(10, 0));
    sdl->HandleEvent(Motion(5, -20));
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15 * SdlInput::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20 * SdlInput::kMouseAxisPerPixel);  // up is +
    // With no new motion the axes fall back to exactly 0 instead of holding the last value.
    world.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
}

TEST_F(SdlInputTest, MouseButtonsFireUnlessTheUserInterfaceTookThePress) {
    // SDL numbers the left button 1 and the right 3, while Input calls them 0 and 1, so the up
    // check on 1 below is about the right button.
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButton("FireMachineGuns"));
    EXPECT_TRUE(Input::GetButton("FireMissile"));
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetButton("FireMachineGuns"));

    // A press on a UI button, released before the next frame: the mouse was pressed,
    // the guns did not fire.
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), true);
    sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("FireMachineGuns"));
}

// A gamepad plays as the keyboard does: one table of what each stick, trigger and
// button moves, so a player with a pad gets every control a keyboard has.
TEST_F(SdlInputTest, TheGamepadMovesTheSameControlsAsTheKeyboard) {
    struct AxisCase {
        SDL_GameControllerAxis axis;
        float tilt;
        const char* control;
        float value;  // of the control
    };
    // The -0.6 row shows that the tilt is stretched again beyond the dead zone: a zone of 0.2 fits
    // it, as (0.6 - 0.2) / (1 - 0.2) = 0.5. SDL's stick y grows downwards, so both vertical
    // controls come out with the opposite sign.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 1.f, "Horizontal", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.6f, "Horizontal", -0.5f},  // past the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 0.15f, "Horizontal", 0.f},    // inside it
        {SDL_CONTROLLER_AXIS_LEFTY, -1.f, "Vertical", 1.f},       // pushed away is forward
        {SDL_CONTROLLER_AXIS_RIGHTX, 1.f, "Mouse X", SdlInput::kStickLook},
        {SDL_CONTROLLER_AXIS_RIGHTY, 1.f, "Mouse Y", -SdlInput::kStickLook},
    };
    for (const AxisCase& c : axes) {
        sdl->HandleEvent(Stick(c.axis, c.tilt));
        world.Step();
        // The trip through a 16-bit value rounds the tilt, so this is compared with a tolerance,
        // while the centred stick must read exactly 0.
        EXPECT_NEAR(Input::GetAxis(c.control), c.value, 1e-3f) << c.control << " " << c.tilt;
        sdl->HandleEvent(Stick(c.axis, 0.f));
        world.Step();
        EXPECT_EQ(Input::GetAxis(c.control), 0.f) << c.control;
    }

    // The triggers are buttons once pulled past half way.
    const std::pair<SDL_GameControllerAxis, GamepadButton> triggers[] = {
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadButton::RightTrigger},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadButton::LeftTrigger}};
    for (const auto& [axis, button] : triggers) {
        // 0.3 and 0.9 lie on either side of the half-way point, so the down edge comes from the
        // second event, and the return to 0 gives the up edge.
        sdl->HandleEvent(Stick(axis, 0.3f));
        world.Step();
        EXPECT_FALSE(Input::GetPadButton(button));  // a light touch does not fire
        sdl->HandleEvent(Stick(axis, 0.9f));
        world.Step();
        EXPECT_TRUE(Input::GetPadButtonDown(button));
        sdl->HandleEvent(Stick(axis, 0.f));
        world.Step();
        EXPECT_TRUE(Input::GetPadButtonUp(button));
    }

    const std::pair<SDL_GameControllerButton, GamepadButton> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    };
    for (const auto& [sdlButton, pad] : buttons) {
        // Names the button in each failure message of this round, since the checks below are the
        // same for all buttons.
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(sdlButton));
        // Pressed and let go between two frames: still seen once.
        sdl->HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, sdlButton));
        sdl->HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, sdlButton));
        world.Step();
        EXPECT_TRUE(Input::GetPadButtonDown(pad));
        world.Step();
        EXPECT_FALSE(Input::GetPadButton(pad));
        sdl->HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, sdlButton));
        world.Step();
        // The second step passes the frame of the down edge, so the check shows a button that
        // stays held without further events.
        world.Step();
        EXPECT_TRUE(Input::GetPadButton(pad));  // held as long as the button is
        EXPECT_TRUE(Input::current().keys.empty()) << "a pad button is not a key";
        sdl->HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, sdlButton));
        world.Step();
        EXPECT_TRUE(Input::GetPadButtonUp(pad));
    }
}

// Pulling the pad out lets go of all it held, or the robot would run on by itself.
TEST_F(SdlInputTest, AGamepadPulledOutLetsGoOfEverything) {
    sdl->HandleEvent(Stick(SDL_CONTROLLER_AXIS_LEFTY, -1.f));
    sdl->HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    world.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
    EXPECT_TRUE(Input::GetPadButton(GamepadButton::RightShoulder));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The stick and button events above carry the id 0, yet the removal of 99 releases them: the
    // release does not depend on which pad went.
    removed.cdevice.which = 99;
    sdl->HandleEvent(removed);
    world.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_FALSE(Input::GetPadButton(GamepadButton::RightShoulder));
}

// Fingers are separate touches that keep their ids from down to up: a thumb dragging
// on the joystick moves while the other holds fire.
TEST_F(SdlInputTest, FingersAreTouchesWithTheirOwnIdsAndMoves) {
    sdl->TouchDown(1, {200, 150});
    sdl->TouchDown(2, {1100, 150});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(1100, 150));
    sdl->TouchMove(1, {230, 190});
    // Two moves in one frame give one touch whose delta runs from the position of the last frame
    // to the newest: (240, 200) - (200, 150) = (40, 50).
    sdl->TouchMove(1, {240, 200});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch thumb = Input::GetTouch(0);
    EXPECT_EQ(thumb.fingerId, 1);
    EXPECT_EQ(thumb.phase, TouchPhase::Moved);
    EXPECT_EQ(thumb.deltaPosition, glm::vec2(40, 50));
    // A finger without events in this frame stays in the list as Stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    sdl->TouchUp(2, {1100, 150});
    world.Step();
    // A lifted finger is still listed for one frame as Ended, so the game can react to it, and is
    // dropped at the next step.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
    sdl->ReleaseAll();  // the window lost focus
    world.Step();
    // The finger was not lifted, so its touch ends as Canceled rather than Ended. It too stays for
    // one frame before the count drops to 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace rf::test
