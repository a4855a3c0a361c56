#include "level/GameManager.h"
#include "menus/MenuFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiRegistry.h"
#include "progress/SaveKeys.h"

#include <glm/glm.hpp>

namespace rf::test {
namespace {

// One way of working the screens without a pointer: how a player moves the
// highlight one step and presses what it is on.
struct Device {
    const char* name;
    void (*move)(ScriptedInput&, glm::vec2 direction, bool push);
    void (*confirm)(ScriptedInput&);
};

void Arrow(ScriptedInput& in, glm::vec2 d, bool push) {
    if (push)
        in.TapKey(d.x > 0   ? KeyCode::RightArrow
                  : d.x < 0 ? KeyCode::LeftArrow
                  : d.y > 0 ? KeyCode::UpArrow
                            : KeyCode::DownArrow);
}
void Dpad(ScriptedInput& in, glm::vec2 d, bool push) {
    if (push)
        in.TapPad(d.x > 0   ? GamepadButton::DpadRight
                  : d.x < 0 ? GamepadButton::DpadLeft
                  : d.y > 0 ? GamepadButton::DpadUp
                            : GamepadButton::DpadDown);
}
void Stick(ScriptedInput& in, glm::vec2 d, bool push) {
    in.SetAxis("Horizontal", push ? d.x : 0.f);
    in.SetAxis("Vertical", push ? d.y : 0.f);
}

const Device kDevices[] = {
    {"Keyboard", Arrow, [](ScriptedInput& in) { in.TapKey(KeyCode::Return); }},
    {"GamepadDpad", Dpad, [](ScriptedInput& in) { in.TapPad(GamepadButton::A); }},
    {"GamepadStick", Stick, [](ScriptedInput& in) { in.TapPad(GamepadButton::A); }},
};

class MenusWithoutPointerTest : public MenuFixture, public ::testing::WithParamInterface<Device> {
protected:
    ScriptedInput& in() { return world.input(); }

    static glm::vec2 Centre(const Button& b) {
        return UiRegistry::Get().RectOf(b.gameObject()).center();
    }
    static Button* Highlighted() { return UiFocus::Get().Highlighted(); }
    // The clickable button of that name on show, in the scene or kept across loads.
    static Button* OnShow(std::string_view name) {
        for (Button* b : UiRegistry::Get().buttons.items())
            if (b->gameObject().name == name && b->IsClickable()) return b;
        return nullptr;
    }

    // Steers the highlight onto the shown button of that name the way a player looking
    // at the screen would: a step toward it, along the larger gap first.
    bool FocusOn(std::string_view name) {
        for (int step = 0; step < 24; ++step) {
            Button* target = OnShow(name);
            if (!target) {
                world.Run(0.1f, kFrame);
                continue;
            }
            Button* at = Highlighted();
            if (at == target) return true;
            glm::vec2 d(0, -1);  // any press shows the highlight
            if (at) {
                const glm::vec2 gap = Centre(*target) - Centre(*at);
                // Now and then along the smaller gap, where there is one.
                const bool alongX = std::abs(gap.x) > std::abs(gap.y);
                const bool across = std::abs(alongX ? gap.y : gap.x) > 1.f
                                        ? (alongX ? step % 3 != 2 : step % 3 == 2)
                                        : alongX;
                d = across ? glm::vec2(gap.x > 0 ? 1 : -1, 0) : glm::vec2(0, gap.y > 0 ? 1 : -1);
            }
            GetParam().move(in(), d, true);
            world.Step(kFrame);
            GetParam().move(in(), d, false);
            world.Step(kFrame);
        }
        return false;
    }
    bool PressVia(std::string_view name) {
        if (!FocusOn(name)) return false;
        GetParam().confirm(in());
        world.Step(kFrame);
        world.Run(0.2f, kFrame);
        return true;
    }
    // The day's reward greets a fresh save: claimed and closed by the same means.
    void ClaimTheDaysReward() {
        ASSERT_TRUE(PressVia("ClaimButton"));
        for (const char* close : {"CloseRewardButton", "CloseWindowButton", "CloseButton"})
            if (OnShow(close)) {
                ASSERT_TRUE(PressVia(close)) << close;
            }
    }
};

TEST_P(MenusWithoutPointerTest, FromTheMainMenuToALevel) {
    store().SetInt(keys::kUnlockedLevels, 2);
    Open("MainMenu");
    world.Run(0.5f, kFrame);
    EXPECT_EQ(Highlighted(), nullptr) << "no highlight before a key or a pad press";
    ClaimTheDaysReward();
    ASSERT_TRUE(PressVia("PlayButton"));
    ASSERT_TRUE(PressVia("Choice_0")) << "the classic mode";
    ASSERT_TRUE(PressVia("Selectbtn"));
    ASSERT_TRUE(PressVia("LevelButton_2"));
    EXPECT_EQ(Int(keys::kCurrentLevel), 1);
    ASSERT_TRUE(PressVia("PlayLevel"));
    ASSERT_TRUE(ReachScene("GamePlay"));
}

// A choice brings its SELECT button on: the highlight stays on the choice pressed, and
// the next press moves it from there (not back to the first button, not only showing
// it again).
TEST_P(MenusWithoutPointerTest, AButtonThatAppearsLeavesTheHighlightWhereItWas) {
    Open("MainMenu");
    world.Run(0.5f, kFrame);
    ClaimTheDaysReward();
    ASSERT_TRUE(PressVia("PlayButton"));
    ASSERT_FALSE(Shown("Selectbtn"));
    ASSERT_TRUE(PressVia("Choice_1"));
    ASSERT_TRUE(Shown("Selectbtn"));
    ASSERT_NE(Highlighted(), nullptr);
    EXPECT_EQ(Highlighted()->gameObject().name, "Choice_1");
    GetParam().move(in(), {1, 0}, true);
    world.Step(kFrame);
    GetParam().move(in(), {1, 0}, false);
    world.Step(kFrame);
    ASSERT_NE(Highlighted(), nullptr);
    EXPECT_EQ(Highlighted()->gameObject().name, "Choice_2");
}

// A step goes to the nearest button that way, of those within 45 degrees of it:
// left from PLAY is SETTINGS at the screen's edge, not TASKS below and a little to
// the left.
TEST_P(MenusWithoutPointerTest, AStepGoesToTheNearestButtonThatWay) {
    Open("MainMenu");
    world.Run(0.5f, kFrame);
    ClaimTheDaysReward();
    struct Step {
        const char* from;
        glm::vec2 way;
        const char* to;
    };
    const Step steps[] = {
        {"TasksButton", {1, 0}, "ShopButton"},     {"TasksButton", {0, -1}, "RateButton"},
        {"TasksButton", {0, 1}, "TreesButton"},    {"PlayButton", {0, -1}, "RobotsButton"},
        {"PlayButton", {-1, 0}, "SettingsButton"}, {"ExitButton", {-1, 0}, "RateButton"},
        {"PlayButton", {0, 1}, "PlayButton"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(FocusOn(step.from)) << step.from;
        GetParam().move(in(), step.way, true);
        world.Step(kFrame);
        GetParam().move(in(), step.way, false);
        world.Step(kFrame);
        Button* at = Highlighted();
        ASSERT_NE(at, nullptr) << step.from;
        EXPECT_EQ(at->gameObject().name, step.to)
            << step.from << " toward (" << step.way.x << ", " << step.way.y << ")";
    }
}

// Inside a running level the arrows drive the form and take no focus; the pause
// dialog takes it, and the mouse takes it away again.
class LevelFocusTest : public MenuFixture {};

TEST_F(LevelFocusTest, TheLevelKeepsItsArrowsUntilADialogShowsAndTheMouseEndsTheHighlight) {
    Open("GamePlay");
    world.Run(0.5f, kFrame);
    auto tap = [&](KeyCode key) {
        world.input().TapKey(key);
        world.Step(kFrame);
    };
    tap(KeyCode::DownArrow);
    EXPECT_EQ(UiFocus::Get().Highlighted(), nullptr);
    if (Shown("LevelInfoPanel")) tap(KeyCode::Return);  // the objective's OK, by its own key
    tap(KeyCode::Escape);
    ASSERT_TRUE(Shown("PauseDialouge"));
    tap(KeyCode::DownArrow);
    Button* at = UiFocus::Get().Highlighted();
    ASSERT_NE(at, nullptr);
    const GameObject* pause = Named("PauseDialouge");
    bool inPause = false;
    for (const Transform* t = &at->transform(); t; t = t->parent())
        inPause |= &t->gameObject() == pause;
    EXPECT_TRUE(inPause) << at->gameObject().name;
    world.input().SetPointer({100, 100});
    world.Step(kFrame);
    world.input().SetPointer({140, 120});
    world.Step(kFrame);
    EXPECT_EQ(UiFocus::Get().Highlighted(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenusWithoutPointerTest, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf::test
