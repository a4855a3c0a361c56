/*
 * Builds four scenes outside the levels: startup, consent, task list and car shop. Each starts
 * with Backdrop, which supplies the camera and the canvas, then adds its widgets and wires buttons
 * to a controller component through On. Startup hands over to consent, and consent to the menu, by
 * scene index. The task list and the shop both finish their TaskSelection with LeadBack, which
 * adds sound, the back button and the loading dialog.
 */
#include "ads/ConsentScript.h"
#include "menus/MainMenu.h"
#include "menus/StartNextScene.h"
#include "menus/TaskSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/view/Camera.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/ControlBindings.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuKit.h"
#include "scenes/MenuScenes.h"

#include <string>

namespace rf {
namespace {

using Kit = SceneKit;
using namespace menu;

// Sets how many buttons the grid gets: at five to a row, 19 fill three rows and leave four in the
// last.
constexpr int kTasks = 19;

// Returns the canvas that the scene's widgets go on. The background is made first so that what
// follows lies over it.
Transform& Backdrop(const char* canvasName) {
    GameObject::Create("Camera").AddComponent<Camera>().backgroundColor = kBackground;
    Transform& canvas = Kit::Canvas(canvasName, 0).transform();
    Kit::Stretch("Background", canvas).AddComponent<Image>().color = kBackground;
    return canvas;
}

// The back button and the loading dialog of a small scene, both through its task list.
void LeadBack(TaskSelection& tasks, Transform& canvas) {
    // Adds an AudioSource to the controller's own object, so call this once for each
    // TaskSelection.
    auto& source = tasks.gameObject().AddComponent<AudioSource>();
    tasks.AudioPlayer = &source;
    tasks.ClickSound = Click();
    Kit::MakeButton("BackButton", canvas, kBottomLeft, {30, 30}, {200, 64}, "MENU",
                    On(tasks, [](TaskSelection& t) { t.BackButtonMain(); }), kStop);
    GameObject* dialog = nullptr;
    // LoadingDialog returns the progress image and sets `dialog` through its argument, so this
    // must run before the next line reads it; the other way round a null would be stored.
    tasks.LoadingImage = &LoadingDialog("LoadingDialog", canvas, dialog);
    tasks.LoadingDialog = dialog;
}

}  // namespace

void BuildStartupScene() {
    Transform& canvas = Backdrop("StartupCanvas");
    Kit::Label("GameTitle", canvas, kCenter, {0, 40}, {1000, 110}, "ROBOT FORMS", 88, kGold);
    Kit::Label("Tagline", canvas, kCenter, {0, -60}, {1000, 50}, "Steer. Transform. Fight.", 32);
    // The title scene has no buttons; this component alone leads on to the next scene.
    auto& handOver = GameObject::Create("StartNextScene").AddComponent<StartNextScene>();
    handOver.mNextScene = kConsentSceneIndex;
}

void BuildConsentScene() {
    Transform& canvas = Backdrop("ConsentCanvas");
    // This object stays active while its dialog is hidden, so ConsentScript can still run and
    // decide whether to show it. Do not add children before the dialog, which has to be the first.
    GameObject& consentObject = Kit::Stretch("Consent", canvas);
    auto& consent = consentObject.AddComponent<ConsentScript>();
    consent.nextSceneIndex = kMenuSceneIndex;
    consent.PrivacyPolicyLink = "https://robotforms.example/privacy";
    consent.TermConditionsLink = "https://robotforms.example/terms";
    // The dialog is the consent object's first child; it shows only until the player
    // has agreed once.
    Image& dialog = Kit::Panel("ConsentDialog", consentObject.transform(), kCenter, {0, 0}, {820, 460}, kBox);
    dialog.gameObject().SetActive(false);
    // Texts and buttons all hang on the dialog, so they appear and vanish with it.
    Transform& box = dialog.transform();
    Kit::Label("Title", box, kTop, {0, -24}, {760, 56}, "YOUR PRIVACY", 44, kGold);
    Kit::Label("Body", box, kCenter, {0, 50}, {760, 120},
               "We show ads and keep your progress on this device. Do you agree?", 26);
    Kit::MakeButton("PrivacyPolicyButton", box, kCenter, {-170, -50}, {300, 52}, "PRIVACY POLICY",
                    On(consent, [](ConsentScript& c) { c.openPrivacyPolicy(); }));
    Kit::MakeButton("TermsButton", box, kCenter, {170, -50}, {300, 52}, "TERMS",
                    On(consent, [](ConsentScript& c) { c.openTermPolicy(); }));
    Kit::MakeButton("YesButton", box, kBottom, {-140, 30}, {240, 66}, "I AGREE",
                    On(consent, [](ConsentScript& c) { c.Yes(); }), kGo);
    Kit::MakeButton("NoButton", box, kBottom, {140, 30}, {240, 66}, "NOT NOW",
                    On(consent, [](ConsentScript& c) { c.No(); }), kStop);
    ControlBindings::Bind({&dialog.gameObject()});
}

void BuildLevelSelectionScene() {
    Transform& canvas = Backdrop("TaskCanvas");
    Kit::Label("Heading", canvas, kTop, {0, -40}, {900, 64}, "TASKS", 52, kGold);
    // The task list reads "UnlockedLevels" when it wakes: the controller comes after
    // its buttons in the build, and every object is made before any wakes.
    auto& tasks = GameObject::Create("TaskSelection").AddComponent<TaskSelection>();
    // Column is i % 5 and row is i / 5, with rows going down. Button 0 stands at (-440, 180);
    // button 18 is in column 3, row 3, at (-440 + 660, 180 - 300) = (220, -120), and reads "TASK
    // 19".
    constexpr int kColumns = 5;
    for (int i = 0; i < kTasks; ++i) {
        const float x = -440.f + 220.f * static_cast<float>(i % kColumns);
        const float y = 180.f - 100.f * static_cast<float>(i / kColumns);
        Button& button = Kit::MakeButton("TaskButton_" + std::to_string(i + 1), canvas, kCenter, {x, y},
                                         {184, 80}, "TASK " + std::to_string(i + 1),
                                         On(tasks, [i](TaskSelection& t) { t.TaskButtonPress(i); }));
        // Every button starts locked, so a task can be pressed only after the controller has
        // unlocked it.
        button.interactable = false;
        // Pushed in loop order, so the position in LevelButtons equals the zero-based index given
        // to TaskButtonPress, while names and captions count from one.
        tasks.LevelButtons.push_back(&button);
    }
    // Comes after the grid so that the loading dialog is the last thing on the canvas and lies
    // over the buttons.
    LeadBack(tasks, canvas);
}

void BuildCarShopScene() {
    Transform& canvas = Backdrop("ShopCanvas");
    GameObject::Create("ProfileStore").AddComponent<playerPreferenceManagerScript>();
    Kit::Label("Heading", canvas, kTop, {0, -40}, {900, 64}, "CAR SHOP", 52, kGold);
    // The balance is read once, while the scene is built; nothing in this function keeps the label
    // to update it later.
    Kit::Label("Balance", canvas, kCenter, {0, 60}, {800, 60},
               "Coins: " + std::to_string(playerPreferenceManagerScript::Golds()), 36, kGold);
    Kit::Label("Hint", canvas, kCenter, {0, -20}, {900, 50},
               "Robots and tree forms are bought in the menu's garages.", 26);
    // Has no level buttons here; it serves the back button and its loading dialog.
    auto& tasks = GameObject::Create("TaskSelection").AddComponent<TaskSelection>();
    LeadBack(tasks, canvas);

    // The shop's own menu bar: the task list, and leaving the game behind a question.
    GameObject& loaderObject = GameObject::Create("MainMenu");
    auto& loader = loaderObject.AddComponent<MainMenu>();
    loader.SFXPlayer = &loaderObject.AddComponent<AudioSource>();
    loader.ClickSound = Click();
    // Both buttons share one parent, so the menu can show or hide them through a single object.
    // Two widths of 210 in 440 leave a gap of 20.
    GameObject& buttons = Kit::Element("AllButtons", canvas, kBottomRight, {-30, 30}, {440, 64});
    loader.AllButtons = &buttons;
    Kit::MakeButton("TasksButton", buttons.transform(), kLeft, {0, 0}, {210, 64}, "TASKS",
                    On(loader, [](MainMenu& m) { m.PlayButton(); }));
    Kit::MakeButton("ExitButton", buttons.transform(), kRight, {0, 0}, {210, 64}, "EXIT",
                    On(loader, [](MainMenu& m) { m.OnPressExit(); }), kStop);
    Transform& exit = Dialog("ExitDialog", canvas, "LEAVE THE GAME?", {520, 280});
    Kit::MakeButton("YesButton", exit, kBottom, {-110, 30}, {180, 60}, "YES",
                    On(loader, [](MainMenu& m) { m.OnExitYes(); }), kStop);
    Kit::MakeButton("NoButton", exit, kBottom, {110, 30}, {180, 60}, "NO",
                    On(loader, [](MainMenu& m) { m.OnExitNo(); }), kGo);
    // `exit` is the inner box that holds the buttons. The menu gets its parent, so that the dialog
    // is shown and hidden as a whole.
    loader.ExitDialog = &exit.parent()->gameObject();
    // MainMenu gets a loading dialog of its own, apart from the one LeadBack made for the
    // TaskSelection on the same canvas.
    GameObject* dialog = nullptr;
    loader.LoadingImage = &LoadingDialog("ShopLoadingDialog", canvas, dialog);
    loader.LoadingDailog = dialog;
}

}  // namespace rf
