/*
 * Keeps the game's controls in one table and turns it into working shortcuts and two kinds of
 * text. The rows are built once, on the first call of All, and Bind, PanelText and MarkdownTable
 * all read those same rows, so an edit to a row reaches the shortcuts and both texts together.
 * Bind goes from rows to objects: it picks the row's panel out of those passed in by name,
 * searches the tree below it for the button's name and puts a KeyShortcut on each match that is a
 * Button. It searches once per call, so the panels have to be complete by then.
 */
#include "scenes/ControlBindings.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"

#include <functional>

namespace rf {
namespace {

using K = KeyCode;
using P = GamepadButton;

// Panels of the level screen (objects built by the level's UI builders).
constexpr const char* kRobot = "RobotCanvas";
// These strings are compared with object names character for character, spelling included.
// Renaming a panel means changing it both here and where the object is created, or Bind no longer
// recognises the panel.
constexpr const char* kTorvo = "TorvoCanvas";
constexpr const char* kDragon = "DragonCanvas";
constexpr const char* kTree = "TreeCanvas";
constexpr const char* kGeneral = "GeneralUI";
constexpr const char* kPause = "PauseDialouge";
constexpr const char* kInfo = "LevelInfoPanel";
constexpr const char* kWin = "WinDialouge";
constexpr const char* kLose = "LoseDialouge";
// The highway's screen and its dialogs.
constexpr const char* kHighwayHud = "HUD";
constexpr const char* kHighwayPause = "PausePanel";
constexpr const char* kHighwayResult = "ResultPanel";
// Dialogs of the front screens and the menu.
constexpr const char* kConsent = "ConsentDialog";
// BuildDailyRewardWindow gives its canvas this name and passes that canvas to Bind; the window's
// buttons are searched for below it.
constexpr const char* kDaily = "DailyRewardCanvas";
constexpr const char* kSettings = "SettingsDialog";
constexpr const char* kControls = "ControlsDialog";

// Builds the rows in the order in which PanelText and MarkdownTable print them, so moving a row
// moves its line in both. A row with K::None has an empty button list, which keeps Bind from ever
// making a shortcut without a key. The three name columns are free text: changing a key means
// changing its keyboard text by hand as well.
std::vector<ControlBinding> Table() {
    // A button entry without a fourth value is a tap, since hold defaults to false: F taps the
    // robot's FireRocket but holds the helicopter's FireMissile. Keys and pad buttons repeat
    // across rows on purpose of place: pad A serves power 1, gas and confirm, each on buttons of
    // different panels. Before reusing a key, check which of those panels can be on screen
    // together.
    return {
        {"move: W S walk where the camera looks, A D turn",
         K::None,
         P::None,
         "W A S D, arrow keys",
         "left stick",
         "the joystick",
         {}},
        {"look around (eases back behind the form)",
         K::None,
         P::None,
         "mouse movement",
         "right stick",
         "drag on the right half",
         {}},
        {"main attack (guns, fire breath)",
         K::Space,
         P::RightTrigger,
         "Space, left mouse button",
         "RT",
         "FIRE (hold)",
         {{"robot", kRobot, "FireGuns", true},
          {"tank, jet", kTorvo, "FireGuns", true},
          {"dragon", kDragon, "BreatheFire", true},
          {"dragon flying", kDragon, "FlyingFire", true}}},
        {"rocket, missile",
         K::F,
         P::LeftTrigger,
         "F, right mouse button",
         "LT",
         "ROCKET, MISSILE",
         {{"robot", kRobot, "FireRocket"},
          {"tank, jet", kTorvo, "FireRocket"},
          {"helicopter", kTorvo, "FireMissile", true}}},
        {"power 1",
         K::Alpha1,
         P::A,
         "1",
         "A",
         "BLAST, TRAIL, LEAVES",
         {{"robot", kRobot, "Power1"},
          {"dragon", kDragon, "GroundAttack1"},
          {"tree", kTree, "TreeAttack"}}},
        {"power 2",
         K::Alpha2,
         P::B,
         "2",
         "B",
         "FLY HIT, LIGHTNING",
         {{"robot", kRobot, "Power2"}, {"dragon", kDragon, "GroundAttack2"}}},
        {"power 3", K::Alpha3, P::X, "3", "X", "THROW", {{"robot", kRobot, "Power3"}}},
        {"power 4", K::Alpha4, P::Y, "4", "Y", "SPIN", {{"robot", kRobot, "Power4"}}},
        {"into the car; back into the robot",
         K::T,
         P::Back,
         "T",
         "Back",
         "CAR, ROBOT",
         {{"robot", kRobot, "ToCAR"},
          {"car, bus, tank, helicopter, jet", kTorvo, "TorvoToRobot"},
          {"dragon", kDragon, "DragonToRobot"},
          {"tree", kTree, "TreeToRobot"}}},
        {"into the dragon",
         K::G,
         P::DpadUp,
         "G",
         "d-pad up",
         "DRAGON",
         {{"robot", kRobot, "ToDRAGON"}}},
        {"into the bus",
         K::B,
         P::DpadRight,
         "B",
         "d-pad right",
         "BUS",
         {{"robot", kRobot, "ToBUS"}}},
        {"into the tree",
         K::V,
         P::DpadDown,
         "V",
         "d-pad down",
         "TREE",
         {{"robot", kRobot, "ToTREE"}}},
        {"take off, climb",
         K::E,
         P::RightShoulder,
         "E (Page Up)",
         "RB",
         "FLY, UP (hold)",
         {{"dragon", kDragon, "FlyButton"},
          {"dragon flying", kDragon, "DragonUp", true},
          {"helicopter, jet", kTorvo, "Climb", true}}},
        {"descend",
         K::Q,
         P::LeftShoulder,
         "Q (Page Down)",
         "LB",
         "DOWN (hold)",
         {{"dragon flying", kDragon, "DragonDown", true},
          {"helicopter, jet", kTorvo, "Descend", true}}},
        {"gas",
         K::W,
         P::A,
         "W, up arrow",
         "A, left stick",
         "GAS (hold)",
         {{"car, bus, tank", kTorvo, "GasPedal", true}}},
        {"brake",
         K::S,
         P::B,
         "S, down arrow",
         "B, left stick",
         "BRAKE (hold)",
         {{"car, bus, tank", kTorvo, "BrakePedal", true}}},
        {"steer left",
         K::A,
         P::DpadLeft,
         "A, left arrow",
         "d-pad left, left stick",
         "< (hold)",
         {{"car, bus, tank", kTorvo, "SteerLeft", true}}},
        {"steer right",
         K::D,
         P::DpadRight,
         "D, right arrow",
         "d-pad right, left stick",
         "> (hold)",
         {{"car, bus, tank", kTorvo, "SteerRight", true}}},
        {"nitro, faster",
         ControlBindings::kFaster,
         P::LeftStick,
         "Left Shift",
         "left stick click",
         "NITRO, FAST (hold)",
         {{"car, bus, tank", kTorvo, "NitroButton", true},
          {"dragon flying", kDragon, "SpeedUp", true}}},
        {"slower",
         ControlBindings::kSlower,
         P::RightStick,
         "Left Control",
         "right stick click",
         "SLOW (hold)",
         {{"dragon flying", kDragon, "SpeedDown", true}}},
        {"pause, resume",
         K::Escape,
         P::Start,
         "Escape (Android: Back)",
         "Start",
         "II, RESUME",
         {{"any", kGeneral, "PauseButton"},
          {"paused", kPause, "ResumeButton"},
          {"highway", kHighwayHud, "PauseButton"},
          {"highway paused", kHighwayPause, "ResumeButton"}}},
        {"confirm a dialog: OK, NEXT LEVEL, I AGREE, CLAIM, CLOSE",
         K::Return,
         P::A,
         "Return",
         "A",
         "the button",
         {{"level start", kInfo, "InfoPanelClose"},
          {"level complete", kWin, "NextButton"},
          {"consent", kConsent, "YesButton"},
          {"daily reward", kDaily, "ClaimButton"},
          {"daily reward", kDaily, "CloseButton"},
          {"daily reward", kDaily, "CloseRewardButton"},
          {"menu", kSettings, "SettingsClose"},
          {"menu", kControls, "ControlsClose"}}},
        {"dismiss a dialog: NOT NOW, X",
         K::Escape,
         P::B,
         "Escape",
         "B",
         "the button",
         {{"consent", kConsent, "NoButton"}, {"daily reward", kDaily, "CloseWindowButton"}}},
        {"restart the level (paused, won, failed)",
         K::R,
         P::X,
         "R",
         "X",
         "RESTART",
         {{"paused", kPause, "PauseRestartButton"},
          {"level complete", kWin, "WinRestartButton"},
          {"level failed", kLose, "LoseRestartButton"},
          {"highway crashed", kHighwayResult, "RetryButton"}}},
        {"back to the menu (paused, won, failed)",
         K::M,
         P::Y,
         "M",
         "Y",
         "MENU",
         {{"paused", kPause, "PauseMenuButton"},
          {"level complete", kWin, "WinMenuButton"},
          {"level failed", kLose, "LoseMenuButton"},
          {"highway paused", kHighwayPause, "MenuButton"},
          {"highway crashed", kHighwayResult, "MenuButton"}}},
        {"press a button of the screen", K::None, P::None, "left click", "", "tap", {}},
        {"menus and dialogs: move the highlight between buttons, press it",
         K::None,
         P::None,
         "arrow keys, Return",
         "d-pad, left stick, A",
         "",
         {}},
        {"debug view: colliders, navmesh, paths, frame timings",
         K::None,
         P::None,
         "F3",
         "",
         "",
         {}},
        {"quit, printing the summary line", K::None, P::None, "close the window", "", "", {}},
    };
}

// Every object of that name under `root` (several panels have a "FireGuns").
void Under(GameObject& root, const char* name, const std::function<void(GameObject&)>& found) {
    // Depth first, a match before its own children, and the search goes on below a match, so
    // nested objects of the same name are found too. The root itself is not tested. The callback
    // runs in the middle of the walk and should not add or remove children.
    for (Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) found(child->gameObject());
        Under(child->gameObject(), name, found);
    }
}

}  // namespace

const std::vector<ControlBinding>& ControlBindings::All() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to the rows in it.
    static const std::vector<ControlBinding> table = Table();
    return table;
}

// Call it once for each panel: nothing here looks for a KeyShortcut that is already on the button,
// so a second call would add another one.
void ControlBindings::Bind(const std::vector<GameObject*>& panels) {
    for (const ControlBinding& control : All()) {
        // Only the panel and button names decide what gets bound; the form text plays no part
        // here. Rows for axes and the pointer have no buttons and pass straight through this loop.
        for (const BoundButton& bound : control.buttons) {
            int bound_count = 0;
            bool panelGiven = false;
            for (GameObject* panel : panels) {
                // Null entries are skipped, so a caller may pass a panel it does not have. The
                // search does not stop at the first panel of the right name; the count covers all
                // of them.
                if (!panel || panel->name != bound.panel) continue;
                panelGiven = true;
                Under(*panel, bound.button, [&](GameObject& object) {
                    // An object that has the right name but no Button is passed over without being
                    // counted, so if it is the only match the error below is logged.
                    if (!object.GetComponent<Button>()) return;
                    auto& shortcut = object.AddComponent<KeyShortcut>();
                    shortcut.key = control.key;
                    shortcut.pad = control.pad;
                    shortcut.hold = bound.hold;
                    ++bound_count;
                });
            }
            // Both conditions matter: the daily reward window passes only its own canvas, and
            // without panelGiven every row for another panel would be logged as an error there.
            if (panelGiven && bound_count == 0)
                Log::Error("controls: no button \"{}\" under \"{}\" for \"{}\"; that key does nothing there",
                           bound.button, bound.panel, control.control);
        }
    }
}

std::string ControlBindings::PanelText() {
    std::string text;
    for (const ControlBinding& control : All()) {
        // The newline goes before each row but the first, so the text ends without an empty line.
        if (!text.empty()) text += '\n';
        text += control.control;
        text += ":  ";
        text += control.keyboard;
        // Empty names are left out together with their separator: power 4 gives "power 4:  4  -  Y
        // -  SPIN", while the quit row ends after "close the window". The test reads the first
        // character, so a missing name in the table has to be "" and not a null pointer.
        for (const char* other : {control.gamepad, control.touch})
            if (*other) {
                text += "  -  ";
                text += other;
            }
    }
    return text;
}

std::string ControlBindings::MarkdownTable() {
    std::string table =
        "| control | keyboard and mouse | gamepad | touch screen |\n"
        "|---|---|---|---|\n";
    for (const ControlBinding& control : All()) {
        // The cell texts go in unescaped, so a "|" in a table string would split its cell and
        // shift the columns after it.
        table += "| ";
        table += control.control;
        // Unlike PanelText, this keeps empty cells, so that each row has the four columns of the
        // heading: the quit row ends in "| close the window |  |  |".
        for (const char* cell : {control.keyboard, control.gamepad, control.touch}) {
            table += " | ";
            table += cell;
        }
        table += " |\n";
    }
    return table;
}

}  // namespace rf
