#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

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

SDL_Event Motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// The window's keyboard and mouse as the game reads them through Input, one frame
// after another.
class SdlInputTest : public ::testing::Test {
  protected:
    TestWorld world;
    std::shared_ptr<SdlInput> sdl = std::make_shared<SdlInput>();

    void SetUp() override {
        Input::AddSource(sdl);
        world.Load("Level", [] {});
    }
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
        EXPECT_TRUE(Input::GetButtonUp(button)) << button;
    }

    const std::pair<SDL_Scancode, KeyCode> keys[] = {
        {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}};
    for (const auto& [scancode, key] : keys) {
        sdl->HandleEvent(Key(SDL_KEYDOWN, scancode));
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(key)) << SDL_GetScancodeName(scancode);
        sdl->HandleEvent(Key(SDL_KEYUP, scancode));
        world.Step();
    }
}

TEST_F(SdlInputTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
    Tap(SDL_SCANCODE_SPACE);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("FireMachineGuns"));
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
    sdl->ReleaseAll();
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputTest, MouseMovesTheLookAxesOnlyInTheFrameItMoved) {
    sdl->HandleEvent(Motion(10, 0));
    sdl->HandleEvent(Motion(5, -20));
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15 * SdlInput::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20 * SdlInput::kMouseAxisPerPixel);  // up is +
    world.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
}

TEST_F(SdlInputTest, MouseButtonsFireUnlessTheUserInterfaceTookThePress) {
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

}  // namespace
}  // namespace rf::test
