/*
 * Presses the keys and gamepad buttons of the control binding table in the shipped scenes and
 * checks that the right on-screen button takes each press. The level is tested form by form, each
 * reached by tapping the controls that lead to it, and the dialogs one by one, each brought up by
 * its own opening function. Both sets run once on the keyboard and once on the gamepad. Further
 * tests compare the table with the buttons on the level's panels and with the README.
 */
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"
#include "scenes/ControlBindings.h"
#include "scenes/GameScenes.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

namespace rf::test {
namespace {

// Looks a control up by its exact label. An unknown label throws, which fails the test that asked,
// so a control renamed in the table shows up here at once.
const ControlBinding& Control(std::string_view name) {
    for (const ControlBinding& c : ControlBindings::All())
        if (c.control == name) return c;
    throw std::runtime_error("no control " + std::string(name));
}

// Whether a binding applies to a form. The list is split at comma and space and whole entries are
// compared, so "dragon" does not match an entry "dragon flying"; the entry "any" fits all forms.
bool Serves(const BoundButton& bound, std::string_view form) {
    std::string_view forms = bound.form;
    while (!forms.empty()) {
        // For the last entry this is npos, and substr then takes the rest of the text.
        const size_t comma = forms.find(", ");
        if (forms.substr(0, comma) == form || forms.substr(0, comma) == "any") return true;
        if (comma == std::string_view::npos) break;
        forms.remove_prefix(comma + 2);
    }
    return false;
}

// A form of the level: the garage's choices and the controls that reach it from the
// robot, in order.
struct FormCase {
    const char* form;
    // Stored as the garage's choice. The same control leads to the car with 0, the tank with 1,
    // the helicopter with 2 and the jet with 3.
    int vehicle;
    // Empty for the robot, the form in which the level starts.
    std::vector<const char*> reach;
    bool pad;  // pressed on the gamepad, or on the keyboard
};

std::string Name(const ::testing::TestParamInfo<FormCase>& info) {
    return CaseName(info.param.form, info.param.pad ? "gamepad" : "keyboard");
}

// Builds each of the nine forms twice, keyboard first and then gamepad, which makes 18 cases.
std::vector<FormCase> Cases() {
    const std::vector<FormCase> forms = {
        {"robot", 0, {}, false},
        {"car", 0, {"into the car; back into the robot"}, false},
        {"bus", 0, {"into the bus"}, false},
        {"tank", 1, {"into the car; back into the robot"}, false},
        {"helicopter", 2, {"into the car; back into the robot"}, false},
        {"jet", 3, {"into the car; back into the robot"}, false},
        {"dragon", 0, {"into the dragon"}, false},
        {"dragon flying", 0, {"into the dragon", "take off, climb"}, false},
        {"tree", 0, {"into the tree"}, false},
    };
    std::vector<FormCase> cases;
    for (bool pad : {false, true})
        for (FormCase c : forms) {
            // The loop variable is a copy of the row, so the list itself stays as it is for the
            // second round.
            c.pad = pad;
            cases.push_back(c);
        }
    return cases;
}

// Each key and gamepad button of the binding table, in each form of the shipped
// level: it reaches its on-screen button there (a click, or held while held).
class ControlBindingsTest : public ::testing::TestWithParam<FormCase> {
protected:
    TestWorld world;

    void LoadLevel(int vehicle) {
        // Has to be in the store before the scene loads, so that the level starts with this
        // vehicle.
        world.store().SetInt("VehicleIndex", vehicle);
        RegisterGameScenes(world.engine());
        const SceneEntry* entry = world.engine().FindScene("GamePlay");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(0.02f);
        world.Run(0.5f);
        if (GameManager::instance && GameManager::instance->Levelinfopanel)
            GameManager::instance->HideInfoPanel();
        world.Run(0.2f);
    }
    // Finds the button by its name and by a panel of the bound name somewhere above it, as a name
    // alone need not be unique in the scene. Objects that are hidden are passed over, and null
    // means that the button is not on screen.
    static Button* Shown(const BoundButton& bound) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == bound.button && object->activeInHierarchy())
                if (GameObject* panel = object; panel)
                    for (Transform* up = object->transform().parent(); up; up = up->parent())
                        if (up->gameObject().name == bound.panel) return object->GetComponent<Button>();
        return nullptr;
    }
    // Whether a finger on the button's centre would press it now.
    static bool Free(Button& button) {
        auto* rect = button.GetComponent<RectTransform>();
        // Being clickable is not enough: the hit test at the centre must return this very button,
        // so one that lies under another does not count as free.
        return button.IsClickable() && UiPointer::ButtonAt(rect->WorldRect().center()) == &button;
    }
    void Down(const ControlBinding& c) {
        if (GetParam().pad) world.input().PressPad(c.pad);
        else world.input().PressKey(c.key);
    }
    void Up(const ControlBinding& c) {
        if (GetParam().pad) world.input().ReleasePad(c.pad);
        else world.input().ReleaseKey(c.key);
    }
    // Press and release each get a frame of their own, so that the input is seen as down before it
    // is up again.
    void Tap(const ControlBinding& c) {
        Down(c);
        world.Step(0.02f);
        Up(c);
        world.Step(0.02f);
    }
    // Presses the control and says whether its button took the press.
    void Reaches(const ControlBinding& c, const BoundButton& bound) {
        SCOPED_TRACE(std::string(c.control) + " -> " + bound.button);
        Button* button = Shown(bound);
        ASSERT_NE(button, nullptr) << "not shown";
        // A button can be on screen before it can be pressed, so this waits up to 400 steps.
        ASSERT_TRUE(world.RunUntil([&] { return Free(*button); }, 400)) << "never free to press";
        // A held button must be pressed for as long as the control is down and let go with it;
        // clicks are not counted for it.
        if (bound.hold) {
            Down(c);
            world.Step(0.02f);
            EXPECT_TRUE(button->isPressed());
            Up(c);
            world.Step(0.02f);
            EXPECT_FALSE(button->isPressed());
            return;
        }
        int clicks = 0;
        button->AddListener([&clicks] { ++clicks; });
        Tap(c);
        // Exactly one: the release must not count as a second click.
        EXPECT_EQ(clicks, 1);
    }
};

TEST_P(ControlBindingsTest, EachKeyAndGamepadButtonReachesItsButtonInTheForm) {
    const FormCase& form = GetParam();
    LoadLevel(form.vehicle);
    for (const char* step : form.reach) {
        Tap(Control(step));
        // Leaves time for the change of form to finish before the next control is tapped.
        world.Run(3.3f);
    }
    // The pause and its resume after the form's own buttons; the controls that leave
    // the form last (taking off first), the robot coming back after each.
    std::vector<std::pair<const ControlBinding*, const BoundButton*>> here, away;
    for (const ControlBinding& c : ControlBindings::All())
        for (const BoundButton& bound : c.buttons) {
            if (!Serves(bound, form.form)) continue;
            const std::string_view name = c.control;
            const bool leaves = name.starts_with("into the") || std::string_view(bound.button) == "FlyButton";
            // Taking off goes to the front because it has to be tried while the form is still
            // there: with the table order car, fly, the list becomes fly, car.
            if (std::string_view(bound.button) == "FlyButton") away.insert(away.begin(), {&c, &bound});
            else (leaves ? away : here).push_back({&c, &bound});
        }
    ASSERT_FALSE(here.empty() && away.empty());
    for (auto [c, bound] : here) {
        // Pausing stops the game's time, so it waits until the other buttons are done.
        if (std::string_view(bound->button) == "PauseButton") continue;
        Reaches(*c, *bound);
    }
    const ControlBinding& pause = Control("pause, resume");
    // One control serves both ways: its first button pauses and its second resumes, so the order
    // of the two in the table matters.
    Reaches(pause, pause.buttons[0]);
    EXPECT_EQ(Time::timeScale(), 0.f) << "paused";
    Reaches(pause, pause.buttons[1]);
    EXPECT_EQ(Time::timeScale(), 1.f) << "resumed";
    for (auto [c, bound] : away) {
        Reaches(*c, *bound);
        // Taking off does not lead to another form, so there is no change to wait for.
        if (std::string_view(bound->button) == "FlyButton") continue;
        world.Run(3.3f);
        // Only the robot has an empty path. It is brought back after each way out, so that the
        // next one starts from the robot again.
        if (form.reach.empty()) {
            Tap(Control("into the car; back into the robot"));
            world.Run(3.3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlBindingsTest, ::testing::ValuesIn(Cases()), Name);

class ControlBindingsTableTest : public ::testing::Test {
protected:
    TestWorld world;
};

// Every button on a form's panel answers a key and a gamepad button.
TEST_F(ControlBindingsTableTest, EveryButtonOfEveryFormPanelHasAKeyAndAGamepadButton) {
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    world.Step(0.02f);
    // Counts the buttons found, so that the check at the end fails if the panels were renamed and
    // the loop matched next to nothing.
    int buttons = 0;
    for (GameObject* object : SceneManager::GetActiveScene().Objects()) {
        if (!object->GetComponent<Button>()) continue;
        bool onPanel = false;
        // Climbs through all ancestors, so buttons nested deeper in a panel count as well. Whether
        // the button is shown is not asked, as the panels of the other forms are hidden at this
        // point.
        for (Transform* up = object->transform().parent(); up; up = up->parent())
            for (const char* panel : {"RobotCanvas", "TorvoCanvas", "DragonCanvas", "TreeCanvas", "GeneralUI"})
                onPanel = onPanel || up->gameObject().name == panel;
        if (!onPanel) continue;
        ++buttons;
        const auto* shortcut = object->GetComponent<KeyShortcut>();
        ASSERT_NE(shortcut, nullptr) << object->name;
        EXPECT_NE(shortcut->key, KeyCode::None) << object->name;
        EXPECT_NE(shortcut->pad, GamepadButton::None) << object->name;
    }
    EXPECT_GT(buttons, 25);
    EXPECT_FALSE(world.Logged("controls: no button"));
}

// Return closes the objective shown as the level starts, as its OK button does.
TEST_F(ControlBindingsTableTest, ReturnClosesTheObjective) {
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    ASSERT_TRUE(world.RunUntil([] { return GameManager::instance->Levelinfopanel->activeInHierarchy(); }, 500));
    world.input().TapKey(KeyCode::Return);
    world.Run(0.1f);
    EXPECT_FALSE(GameManager::instance->Levelinfopanel->activeInHierarchy());
}

// A dialog a player meets, how it comes up, and the button of it a control presses.
struct DialogCase {
    const char* dialog;
    const char* scene;
    // Brings the dialog up in the freshly loaded scene.
    std::function<void(TestWorld&)> open;
    // Must be somewhere above the button, which shows that the button found belongs to this
    // dialog.
    const char* panel;
    const char* button;
    // The control's label, spelled exactly as in the binding table.
    const char* control;
    bool pad = false;
};

// The button is part of the name because a dialog such as "paused" has several rows.
std::string DialogName(const ::testing::TestParamInfo<DialogCase>& info) {
    return CaseName(info.param.dialog, info.param.button, info.param.pad ? "gamepad" : "keyboard");
}

// Anywhere in play: the scene's objects and those kept across scene loads.
GameObject* Named(TestWorld& world, std::string_view name) {
    for (Scene* scene : {&SceneManager::GetActiveScene(), &world.engine().persistentScene()})
        for (GameObject* object : scene->Objects())
            if (object->name == name && object->activeInHierarchy()) return object;
    return nullptr;
}

void ClickNamed(TestWorld& world, std::string_view name) {
    GameObject* object = Named(world, name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << name;
}

void ObjectiveShown(TestWorld& world) {
    ASSERT_TRUE(world.RunUntil([] { return GameManager::instance->Levelinfopanel->activeInHierarchy(); }, 500));
}
void ObjectiveClosed(TestWorld& world) {
    ObjectiveShown(world);
    GameManager::instance->HideInfoPanel();
    world.Run(0.2f);
}
// Hides the daily reward window if it has come up, so that it does not lie over the menu buttons
// the test wants to click.
void NoDailyWindow(TestWorld& world) {
    world.Run(0.5f);
    if (GameObject* window = Named(world, "DailyRewardCanvas")) window->SetActive(false);
}

// Lists twelve dialog buttons, each for keyboard and gamepad, together with the steps that bring
// the dialog up.
std::vector<DialogCase> DialogCases() {
    auto paused = [](TestWorld& w) {
        ObjectiveClosed(w);
        ClickNamed(w, "PauseButton");
    };
    auto failed = [](TestWorld& w) {
        ObjectiveClosed(w);
        // Switched on directly, which spares the test from having to lose a level first.
        UIManager::instance->LoseDialouge->SetActive(true);
        w.Step(0.02f);
    };
    // For dialogs that come up by themselves: half a second is enough.
    auto nothing = [](TestWorld& w) { w.Run(0.5f); };
    auto claimed = [](TestWorld& w) {
        w.Run(0.5f);
        ClickNamed(w, "ClaimButton");
    };
    // Makes an opening function for a menu button. It keeps only the pointer, which holds because
    // the names passed in are string literals.
    auto opened = [](const char* button) {
        return [button](TestWorld& w) {
            NoDailyWindow(w);
            ClickNamed(w, button);
        };
    };
    const char* confirm = "confirm a dialog: OK, NEXT LEVEL, I AGREE, CLAIM, CLOSE";
    const char* dismiss = "dismiss a dialog: NOT NOW, X";
    const char* restart = "restart the level (paused, won, failed)";
    const char* menu = "back to the menu (paused, won, failed)";
    const std::vector<DialogCase> dialogs = {
        {"objective", "GamePlay", ObjectiveShown, "LevelInfoPanel", "InfoPanelClose", confirm},
        {"paused", "GamePlay", paused, "PauseDialouge", "PauseRestartButton", restart},
        {"paused", "GamePlay", paused, "PauseDialouge", "PauseMenuButton", menu},
        {"failed", "GamePlay", failed, "LoseDialouge", "LoseRestartButton", restart},
        {"failed", "GamePlay", failed, "LoseDialouge", "LoseMenuButton", menu},
        {"consent", "Consent", nothing, "ConsentDialog", "YesButton", confirm},
        {"consent", "Consent", nothing, "ConsentDialog", "NoButton", dismiss},
        {"daily", "MainMenu", nothing, "DailyRewardCanvas", "ClaimButton", confirm},
        {"daily", "MainMenu", nothing, "DailyRewardCanvas", "CloseWindowButton", dismiss},
        {"daily", "MainMenu", claimed, "DailyRewardCanvas", "CloseRewardButton", confirm},
        {"controls", "MainMenu", opened("ControlsButton"), "ControlsDialog", "ControlsClose",
         confirm},
        {"settings", "MainMenu", opened("SettingsButton"), "SettingsDialog", "SettingsClose",
         confirm},
    };
    std::vector<DialogCase> cases;
    for (bool pad : {false, true})
        for (DialogCase c : dialogs) {
            c.pad = pad;
            cases.push_back(c);
        }
    return cases;
}

// Every dialog a player meets on the way through the game answers the keyboard and the
// gamepad: the control presses that dialog's button, and only it (the objective's OK
// and the power button beside it share the gamepad's A).
class DialogBindingsTest : public ::testing::TestWithParam<DialogCase> {
protected:
    TestWorld world;
};

TEST_P(DialogBindingsTest, TheControlPressesTheDialogsButton) {
    const DialogCase& c = GetParam();
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene(c.scene)));
    world.Step(0.02f);
    c.open(world);
    // A failed ASSERT in a helper ends only that helper, so the test has to stop here itself when
    // the dialog could not be opened.
    if (HasFatalFailure()) return;
    GameObject* object = Named(world, c.button);
    ASSERT_NE(object, nullptr) << "not shown";
    bool underPanel = false;
    for (Transform* up = object->transform().parent(); up; up = up->parent())
        underPanel = underPanel || up->gameObject().name == c.panel;
    EXPECT_TRUE(underPanel);
    Button& button = *object->GetComponent<Button>();
    // The second counter is for the other buttons with a shortcut in either scene; it must stay at
    // 0, or one press would do two things.
    int clicks = 0, others = 0;
    button.AddListener([&clicks] { ++clicks; });
    // Whatever else the same press could reach in this scene.
    for (Scene* scene : {&SceneManager::GetActiveScene(), &world.engine().persistentScene()})
        for (GameObject* other : scene->Objects())
            if (auto* b = other->GetComponent<Button>(); b && b != &button && other->GetComponent<KeyShortcut>())
                b->AddListener([&others] { ++others; });
    const ControlBinding& control = Control(c.control);
    // Pressed and not released: the click must come from the press itself, within the single step
    // below.
    if (c.pad) world.input().PressPad(control.pad);
    else world.input().PressKey(control.key);
    world.Step(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(world.Logged("controls: no button"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogBindingsTest, ::testing::ValuesIn(DialogCases()), DialogName);

// The README's controls table is the one the binding table makes.
TEST_F(ControlBindingsTableTest, TheReadmeShowsTheBindingTable) {
    std::ifstream file(std::string(ROBOTFORMS_CONTENT_DIR) + "/../README.md");
    ASSERT_TRUE(file) << "README.md";
    std::stringstream text;
    text << file.rdbuf();
    // Searches for the whole table as one piece, so a single changed character fails; the message
    // then prints the text to put into the README.
    EXPECT_NE(text.str().find(ControlBindings::MarkdownTable()), std::string::npos)
        << "README.md's controls table should read:\n" << ControlBindings::MarkdownTable();
    // A control that presses buttons has its key.
    for (const ControlBinding& c : ControlBindings::All())
        EXPECT_EQ(c.key == KeyCode::None, c.buttons.empty()) << c.control;
}

}  // namespace
}  // namespace rf::test
