/*
 * Builds the main menu out of code: sound and controller objects, two 3D garages for previews,
 * then the screens, dialogs and loading panels on two canvases. MainMenuParts is the thread
 * through it all: each builder stores pointers to what it made, in the parts and in the
 * controllers' fields, and later builders dereference them without a check, so the call order in
 * BuildMainMenu matters. A click travels from a button through a callback made by On to a method
 * of one of the controllers. When the menu stands, the same parts go to PlaceMainMenuEffects,
 * which finds some of the objects by name.
 */
#include "scenes/MainMenuScene.h"

#include "effects/PreviewName.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/MianmenuUimanager.h"
#include "menus/TreeSelection.h"
#include "menus/VehicleSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/view/Camera.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/AdsParts.h"
#include "scenes/MainMenuEffects.h"
#include "scenes/MenuKit.h"
#include "scenes/MenuScenes.h"
#include "scenes/MenuSettingsPanels.h"
#include "scenes/models/Models.h"

#include <span>
#include <string>

namespace rf {

// Daily-reward window (DailyRewardWindow.cpp).
DailyRewardsInterface& BuildDailyRewardWindow();

namespace {

using Kit = SceneKit;
using namespace menu;
using Shape = PrimitiveShape;
using M = MianmenuUimanager;

// Level numbers shown to the player and passed to SelectLevel run from 1 to this count, while the
// lists in LevelSelection are filled from index 0.
constexpr int kLevelButtons = 19;
// The position in this list is the mode index handed to SelectMode_Hover, so reordering the
// captions changes what each one selects. PlaceMainMenuEffects loops over exactly five choices; a
// sixth name here would get a button but no pulse.
constexpr const char* kModeNames[] = {"CLASSIC", "TANK HIGHWAY", "AIR", "ADVANCED", "FREE"};
// As with the modes, the position is what counts: it goes to airMode_Hover.
constexpr const char* kAirNames[] = {"SKY PATROL", "STORM FRONT", "NIGHT RAID"};
// The position goes to AdvancedMode_Hover.
constexpr const char* kAdvancedNames[] = {"SQUAD A", "SQUAD B", "SQUAD C"};
// Names, powers, colours and BuildRobotModel share one robot index, 0 to 3. The loops that read
// them use a literal 4, so a new robot needs an entry in each table and both loops changed.
constexpr const char* kRobotNames[] = {"BEAST BOT", "ROAD BOT", "SKY BOT", "WORK BOT"};
// Each robot's own vehicle form, then the forms every robot has.
constexpr const char* kRobotPowers[] = {"Sports car, bus, dragon and tree forms",
                                        "Tank, bus, dragon and tree forms",
                                        "Helicopter, bus, dragon and tree forms",
                                        "Jet, bus, dragon and tree forms"};
// Each colour becomes a material in the robot selection's colour list, pushed next to its preview
// so that both have the same index.
constexpr glm::vec4 kRobotColours[] = {
    {0.8f, 0.5f, 0.2f, 1.f}, {0.2f, 0.5f, 0.9f, 1.f}, {0.6f, 0.6f, 0.7f, 1.f}, {0.9f, 0.8f, 0.1f, 1.f}};
// In the order of the level's tree models ("TreeIndex").
constexpr const char* kTreeNames[] = {"OAK", "PINE", "PALM", "BIRCH", "MAPLE", "BLOSSOM"};

// Adds a coin box and registers its label with the given selection. The list grows with each call:
// the robot selection ends up with two labels, one on the title and one on its own panel, and the
// tree selection with one.
Text& CoinLabel(Transform& parent, ItemSelection& selection) {
    Image& box = Kit::Panel("CoinBox", parent, kTopRight, {-20, -20}, {220, 48}, kBox);
    Kit::Label("CoinIcon", box.transform(), kLeft, {10, 0}, {70, 40}, "COINS", 18, kGold);
    Text& label = Kit::Label("CoinLabel", box.transform(), kRight, {-10, 0}, {130, 40}, " 0", 26, kGold);
    selection.Coin.push_back(&label);
    return label;
}

// Shortens the kit's button call and supplies the plain colour by default. It is a template so
// that lambdas and std::function callbacks are both taken as they are.
template <typename F>
Button& Btn(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 at,
            glm::vec2 size, const std::string& caption, F onClick, glm::vec4 color = kPlain) {
    return Kit::MakeButton(name, parent, anchor, at, size, caption, onClick, color);
}

// Creates the objects that hold the menu's logic and sounds. It has to run before the screens are
// built, because they bind their callbacks to these components and write into their fields.
void Controllers(MainMenuParts& parts) {
    GameObject::Create("ProfileStore").AddComponent<playerPreferenceManagerScript>();

    GameObject& managerObject = GameObject::Create("MenuManager");
    managerObject.AddComponent<AudioSource>();
    parts.manager = &managerObject.AddComponent<MianmenuUimanager>();
    parts.manager->ClickSound = Click();
    parts.manager->ClickSound_2 = AudioClip::Make("click_hover", 0.1f);

    GameObject& music = GameObject::Create("MenuMusic");
    auto& source = music.AddComponent<AudioSource>();
    source.clip = AudioClip::Make("menu_music", 90.f);
    source.loop = true;
    source.playOnAwake = true;
    // The same source is later handed to the daily reward's prize panel as the menu music.
    parts.manager->gameplay = &source;

    // The level selection is live from the start: the mode chooser calls its free
    // and highway loads without opening its panel.
    GameObject& levelsObject = GameObject::Create("LevelSelection");
    levelsObject.AddComponent<AudioSource>();
    parts.levels = &levelsObject.AddComponent<LevelSelection>();
    parts.levels->ClickSound = Click();
    GameObject& back = GameObject::Create("BackClick");
    auto& backSource = back.AddComponent<AudioSource>();
    backSource.clip = AudioClip::Make("click_back", 0.15f);
    // The back click has a source on an object of its own, apart from the AudioSource that sits
    // beside LevelSelection.
    parts.levels->myAudio = &backSource;
    parts.manager->levels = parts.levels;

    GameObject& robots = GameObject::Create("VehicleSelection");
    robots.AddComponent<AudioSource>();
    parts.robots = &robots.AddComponent<VehicleSelection>();
    parts.robots->ClickSound = Click();
    GameObject& trees = GameObject::Create("TreeSelection");
    trees.AddComponent<AudioSource>();
    parts.trees = &trees.AddComponent<TreeSelection>();
    parts.trees->ClickSound = Click();

    GameObject& loader = GameObject::Create("MainMenu");
    auto& sfx = loader.AddComponent<AudioSource>();
    parts.loader = &loader.AddComponent<MainMenu>();
    // MainMenu is given its source explicitly through SFXPlayer; for the other controllers the
    // source is only placed on the same object.
    parts.loader->SFXPlayer = &sfx;
    parts.loader->ClickSound = Click();
}

// The garages: the previews of the robots and tree forms on a turntable, seen by the
// menu camera.
void Garages(MainMenuParts& parts) {
    GameObject& camera = GameObject::Create("MenuCamera");
    // Cameras look along their +Z: this one from in front of the turntable.
    camera.transform().SetLocalPosition({0, 1.8f, -6.f});
    camera.AddComponent<Camera>().backgroundColor = kBackground;

    GameObject& robotGarage = GameObject::Create("robotGarage");
    // Switched off before the previews are added, so none of them is active in the hierarchy while
    // the garage is being filled.
    robotGarage.SetActive(false);
    parts.manager->robotGarage = &robotGarage;
    Kit::Solid("GarageFloor", &robotGarage.transform(), Shape::Cylinder, {0, 0, 0}, {5, 0.1f, 5},
               glm::vec4(0.3f, 0.3f, 0.35f, 1.f));
    // Each robot as the level shows it: the robot model in its skin.
    for (int i = 0; i < 4; ++i) {
        // No position is set, so all four previews stand at the garage's origin and would overlap
        // if more than one were active.
        GameObject& preview = GameObject::Create("RobotPreview_" + std::to_string(i), &robotGarage.transform());
        BuildRobotModel(&preview.transform(), i);
        parts.robots->vehicles.push_back(&preview);
        Material colour;
        colour.color = kRobotColours[i];
        parts.robots->color.push_back(colour);
    }

    GameObject& treeGarage = GameObject::Create("treeGarage");
    treeGarage.SetActive(false);
    parts.manager->treeGarage = &treeGarage;
    Kit::Solid("GarageFloor", &treeGarage.transform(), Shape::Cylinder, {0, 0, 0}, {5, 0.1f, 5},
               glm::vec4(0.25f, 0.35f, 0.25f, 1.f));
    // Each tree form as the level shows it.
    for (int i = 0; i < 6; ++i) {
        GameObject& preview = GameObject::Create("TreePreview_" + std::to_string(i), &treeGarage.transform());
        BuildTreeModel(&preview.transform(), i);
        // The index here must match kTreeNames, because the tree panel later pairs this list with
        // those names.
        parts.trees->vehicles.push_back(&preview);
    }
}

void TitleScreen(MainMenuParts& parts) {
    // The effects look for children of this object by path, such as "TitleButtons/PlayButton".
    // Renaming the column or its first three buttons would leave them without their motion.
    GameObject& title = Screen("Mainmenu", *parts.canvas, true);
    parts.title = &title;
    parts.manager->Mainmenu = &title;
    Transform& at = title.transform();
    Kit::Label("GameTitle", at, kTop, {0, -60}, {900, 90}, "ROBOT FORMS", 72, kGold);
    CoinLabel(at, *parts.robots);
    GameObject& buttons = Kit::Element("TitleButtons", at, kCenter, {0, -40}, {360, 420});
    parts.loader->AllButtons = &buttons;
    Transform& column = buttons.transform();
    M& m = *parts.manager;
    // The offsets stack the rows with small gaps: PLAY is 70 high and the next row starts at 84,
    // then rows follow at 156, 228, 296 and 364. The last one is 56 high and ends at 420, the
    // height of the column.
    Btn("PlayButton", column, kTop, {0, 0}, {340, 70}, "PLAY", On(m, [](M& x) { x.Mode_Selection(); }), kGo);
    Btn("RobotsButton", column, kTop, {0, -84}, {340, 60}, "ROBOTS", On(m, [](M& x) { x.Robot_Selection(); }));
    Btn("TreesButton", column, kTop, {0, -156}, {340, 60}, "TREE FORMS", On(m, [](M& x) { x.Tree_Selection(); }));
    // Two buttons share this row: each is 164 wide and sits 88 off the centre, which leaves a gap
    // of 12 and outer edges at 170 either side, in line with the 340 wide buttons. The method
    // called is MainMenu's PlayButton; the button captioned PLAY goes to Mode_Selection on the
    // manager instead.
    Btn("TasksButton", column, kTop, {-88, -228}, {164, 56}, "TASKS",
        On(*parts.loader, [](MainMenu& x) { x.PlayButton(); }));
    Btn("ShopButton", column, kTop, {88, -228}, {164, 56}, "SHOP",
        On(*parts.loader, [](MainMenu& x) { x.CarShop(); }));
    Btn("RateButton", column, kTop, {-88, -296}, {164, 56}, "RATE US", On(m, [](M& x) { x.Rateus(); }));
    Btn("MoreButton", column, kTop, {88, -296}, {164, 56}, "MORE GAMES", On(m, [](M& x) { x.MoreBtn(); }));
    Btn("ExitButton", column, kTop, {0, -364}, {340, 56}, "EXIT", On(m, [](M& x) { x.ExitGame(); }), kStop);
}

// A chooser: one button per choice with its highlight frame, a confirm button and a
// back button.
GameObject& Chooser(const char* name, Transform& parent, const char* heading,
                    std::span<const char* const> choices, std::vector<Ref<GameObject>>& frames,
                    const std::function<std::function<void()>(int)>& hover, Ref<GameObject>& confirm,
                    std::function<void()> onConfirm, std::function<void()> onBack,
                    const std::string& frameName, const char* confirmName) {
    // Besides returning the screen, this writes straight into the caller's fields: it appends one
    // highlight frame per choice to frames and points confirm at the SELECT button. The hover
    // argument is a factory, called once per choice during the build to make that choice's click
    // callback.
    GameObject& screen = Screen(name, parent, false);
    Transform& at = screen.transform();
    screen.AddComponent<Image>().color = kBackground;
    Kit::Label("Heading", at, kTop, {0, -50}, {900, 70}, heading, 52, kGold);
    const float width = 220.f, gap = 16.f;
    // Centres the row for any number of choices by counting one gap fewer than there are buttons.
    // Five choices give 5 * 236 - 16 = 1164, so the centres run from -472 to 472 in steps of 236;
    // three give 692 and centres at -236, 0 and 236.
    const float total = static_cast<float>(choices.size()) * (width + gap) - gap;
    for (size_t i = 0; i < choices.size(); ++i) {
        const float x = -total / 2.f + width / 2.f + static_cast<float>(i) * (width + gap);
        // The frame shares the button's centre and is 12 larger each way, so a border of 6 shows
        // around the button. It ignores raycasts to keep from catching clicks, and starts hidden.
        Image& frame = Kit::Panel(frameName + "_" + std::to_string(i), at, kCenter, {x, 30},
                                  {width + 12, 212}, kFrame);
        frame.raycastTarget = false;
        frame.gameObject().SetActive(false);
        frames.push_back(&frame.gameObject());
        // The effects find the mode chooser's buttons by this "Choice_" name and index.
        Btn(std::string("Choice_") + std::to_string(i), at, kCenter, {x, 30}, {width, 200}, choices[i],
            hover(static_cast<int>(i)));
    }
    Button& ok = Btn(confirmName, at, kBottom, {0, 60}, {300, 70}, "SELECT", std::move(onConfirm), kGo);
    confirm = &ok.gameObject();
    Btn("Back", at, kBottomLeft, {30, 30}, {160, 60}, "BACK", std::move(onBack), kStop);
    return screen;
}

void ModeChoosers(MainMenuParts& parts) {
    M& m = *parts.manager;
    // The factory lambda holds the manager by reference, which is enough because Chooser calls it
    // before returning; the inner lambda copies the index, since it runs at click time.
    parts.modeChooser = &Chooser(
        "ModeSelection", *parts.canvas, "CHOOSE A MODE", kModeNames, m.SelectHover,
        [&m](int i) { return On(m, [i](M& x) { x.SelectMode_Hover(i); }); }, m.Selectbtn,
        On(m, [](M& x) { x.SelectMode(); }), On(m, [](M& x) { x.Main_Menu(); }), "SelectHover", "Selectbtn");
    m.ModeSelection = parts.modeChooser;

    // Back leads from here to the mode chooser, one step up, and not to the title as it does from
    // the mode chooser itself.
    parts.airChooser = &Chooser(
        "CustomSelection", *parts.canvas, "AIR MODE", kAirNames, m.SelectairHover,
        [&m](int i) { return On(m, [i](M& x) { x.airMode_Hover(i); }); }, m.Selectairbtn,
        On(m, [](M& x) { x.SelectAirMode(); }), On(m, [](M& x) { x.Mode_Selection(); }), "SelectairHover",
        "Selectairbtn");
    m.CustomSelection = parts.airChooser;

    parts.advancedChooser = &Chooser(
        "AdvancedMode", *parts.canvas, "ADVANCED MODE", kAdvancedNames, m.SelectadvancedHover,
        [&m](int i) { return On(m, [i](M& x) { x.AdvancedMode_Hover(i); }); }, m.Selectaadvancedbtn,
        On(m, [](M& x) { x.SelectAdvancedMode(); }), On(m, [](M& x) { x.Mode_Selection(); }),
        "SelectadvancedHover", "Selectaadvancedbtn");
    m.AdvancedMode = parts.advancedChooser;
}

void LevelPanel(MainMenuParts& parts) {
    GameObject& screen = Screen("levelSelection", *parts.canvas, false);
    screen.AddComponent<Image>().color = kBackground;
    parts.levelPanel = &screen;
    parts.manager->levelSelection = &screen;
    Transform& at = screen.transform();
    LevelSelection& levels = *parts.levels;
    Kit::Label("Heading", at, kTop, {0, -40}, {900, 64}, "SELECT LEVEL", 48, kGold);
    constexpr int kColumns = 5;
    for (int i = 0; i < kLevelButtons; ++i) {
        // Five columns, 220 apart, from -440 to 440, and rows 110 apart going down from 190. The
        // row needs the integer division before the cast. The last button, i = 18, falls in column
        // 3 and row 3, at 220, -140, so the final slot of the grid stays empty.
        const float x = -440.f + 220.f * static_cast<float>(i % kColumns);
        const float y = 190.f - 110.f * static_cast<float>(i / kColumns);
        Image& frame = Kit::Panel("LevelHover_" + std::to_string(i + 1), at, kCenter, {x, y},
                                  {196, 96}, kFrame);
        frame.raycastTarget = false;
        frame.gameObject().SetActive(false);
        // BtnHover, levelBtns and BtnText are filled in step, so entry i of each belongs to level
        // i + 1.
        levels.BtnHover.push_back(&frame.gameObject());
        Button& button = Btn("LevelButton_" + std::to_string(i + 1), at, kCenter, {x, y}, {184, 84}, "",
                             On(levels, [i](LevelSelection& l) { l.SelectLevel(i + 1); }));
        // Each level starts locked, in its text and for clicks, until something enables its
        // button.
        button.interactable = false;
        // The button's own caption is empty; the visible text is this separate label, which
        // LevelSelection can reach through BtnText.
        Text& label = Kit::Label("Label", button.transform(), kCenter, {0, 0}, {180, 60}, "Locked", 24);
        levels.levelBtns.push_back(&button);
        levels.BtnText.push_back(&label);
    }
    Button& play = Btn("PlayLevel", at, kBottomRight, {-30, 30}, {220, 70}, "PLAY",
                       On(levels, [](LevelSelection& l) { l.PlayLevel(); }), kGo);
    levels.Selectbtn = &play.gameObject();
    // The two ways out go through different controllers: BACK calls the menu manager, MENU calls
    // the level selection.
    Btn("Back", at, kBottomLeft, {30, 30}, {160, 60}, "BACK",
        On(*parts.manager, [](M& x) { x.Level_Selection_2(); }), kStop);
    Btn("MenuButton", at, kBottomLeft, {210, 30}, {160, 60}, "MENU",
        On(levels, [](LevelSelection& l) { l.BackToMenu(); }));
}

// The panel of the robot or the tree forms: arrows, a button per item, buy and continue,
// the lock labels, the two purchase dialogs and the coin label.
void SelectionPanel(MainMenuParts& parts, ItemSelection& selection, GameObject& screen,
                    GameObject& strip, std::span<const char* const> names) {
    // Fills one panel for either kind of item, working only through the ItemSelection base. The
    // item buttons go on the strip, a separate screen from the one with the arrows and labels, and
    // the dialogs go on the overlay.
    Transform& at = screen.transform();
    auto click = [&selection](const char* name) {
        // The name is copied into a string so the callback owns its text. These words are the
        // commands ButtonClick receives, so they must stay in step with what it expects.
        return On(selection, [name = std::string(name)](ItemSelection& s) { s.ButtonClick(name); });
    };
    selection.left = &Btn("Left", at, kLeft, {40, 0}, {90, 120}, "<", click("left")).gameObject();
    selection.right = &Btn("Right", at, kRight, {-40, 0}, {90, 120}, ">", click("right")).gameObject();
    CoinLabel(at, selection);
    Button& buy = Btn("BuyButton", at, kBottom, {0, 110}, {260, 66}, "UNLOCK", click("unlock"), kGold);
    buy.gameObject().SetActive(false);
    selection.unlockBtns = &buy.gameObject();
    Button& next = Btn("ContinueButton", at, kBottomRight, {-30, 30}, {220, 66}, "CONTINUE",
                       On(*parts.manager, [](M& x) { x.Mode_Selection(); }), kGo);
    selection.NextBtn = &next.gameObject();
    Btn("Back", at, kBottomLeft, {30, 30}, {160, 60}, "BACK", On(*parts.manager, [](M& x) { x.Main_Menu(); }),
        kStop);
    // Starts at 1, so item 0 has no lock label and entry k of UnlockLable belongs to item k + 1:
    // four robots give three labels. They all lie in the same place and start hidden. The price is
    // read once, here, and the text does not follow later changes.
    for (size_t i = 1; i < names.size(); ++i) {
        Text& lock = Kit::Label("LockLabel_" + std::to_string(i), at, kBottom, {0, 190}, {500, 40},
                                "LOCKED - " + std::to_string(selection.PriceOf(static_cast<int>(i))) + " COINS",
                                28, kStop);
        lock.gameObject().SetActive(false);
        selection.UnlockLable.push_back(&lock.gameObject());
    }
    // The direct buttons, one per item.
    const float width = 150.f;
    // The same centring as in the choosers: four robots give 4 * 160 - 10 = 630 and centres at
    // -240, -80, 80 and 240.
    const float total = static_cast<float>(names.size()) * (width + 10.f) - 10.f;
    for (size_t i = 0; i < names.size(); ++i) {
        const int index = static_cast<int>(i);
        Btn(std::string("Item_") + std::to_string(i), strip.transform(), kTop,
            {-total / 2.f + width / 2.f + static_cast<float>(i) * (width + 10.f), -120}, {width, 50}, names[i],
            On(selection, [index](ItemSelection& s) { s.RobotSelection(index); }));
    }

    // Dialog returns the inner box, where the buttons go. The selection keeps the box's parent, so
    // that the backdrop and the box are switched together. Both panels make dialogs with these
    // same names, so they have to be told apart by pointer.
    Transform& confirm = Dialog("unlockDialogue", *parts.overlay, "UNLOCK IT?", {520, 280});
    Btn("YesButton", confirm, kBottom, {-110, 30}, {180, 60}, "YES", click("yes"), kGo);
    Btn("NoButton", confirm, kBottom, {110, 30}, {180, 60}, "NO", click("no"), kStop);
    selection.unlockDialogue = &confirm.parent()->gameObject();
    Transform& poor = Dialog("NoUnlockLevelDialogue", *parts.overlay, "NOT ENOUGH COINS", {520, 260});
    // OK sends the same "no" command as declining the purchase.
    Btn("OkButton", poor, kBottom, {0, 30}, {180, 60}, "OK", click("no"));
    selection.NoUnlockLevelDialogue = &poor.parent()->gameObject();
}

void RobotPanel(MainMenuParts& parts) {
    GameObject& screen = Screen("robotSelection", *parts.canvas, false);
    parts.robotPanel = &screen;
    parts.manager->robotSelection = &screen;
    Kit::Label("Heading", screen.transform(), kTop, {0, -40}, {900, 64}, "CHOOSE YOUR ROBOT", 48, kGold);
    // Only the main screen is recorded as parts.robotPanel and gets the slide; the manager holds
    // this strip separately.
    GameObject& strip = Screen("characterSelection", *parts.canvas, false);
    parts.manager->characterSelection = &strip;
    VehicleSelection& robots = *parts.robots;
    for (int i = 0; i < 4; ++i) {
        // The four power boxes are stacked in one spot and start hidden, in robot order, so that
        // index i describes preview i.
        Image& powers = Kit::Panel("RobotPowers_" + std::to_string(i), screen.transform(), kLeft, {150, 60},
                                   {300, 160}, kBox);
        Kit::Label("Name", powers.transform(), kTop, {0, -10}, {280, 40}, kRobotNames[i], 28, kGold);
        Kit::Label("Powers", powers.transform(), kCenter, {0, -20}, {280, 90}, kRobotPowers[i], 18);
        powers.gameObject().SetActive(false);
        robots.robotPowers.push_back(&powers.gameObject());
    }
    SelectionPanel(parts, robots, screen, strip, kRobotNames);
}

void TreePanel(MainMenuParts& parts) {
    GameObject& screen = Screen("treeSelection", *parts.canvas, false);
    parts.treePanel = &screen;
    parts.manager->treeSelection = &screen;
    Kit::Label("Heading", screen.transform(), kTop, {0, -40}, {900, 64}, "CHOOSE YOUR TREE FORM", 48, kGold);
    GameObject& strip = Screen("treeRobot", *parts.canvas, false);
    parts.manager->treeRobot = &strip;
    SelectionPanel(parts, *parts.trees, screen, strip, kTreeNames);
    // The name of the tree form on show.
    Image& plate = Kit::Panel("TreeName", screen.transform(), kLeft, {150, 60}, {300, 70}, kBox);
    auto& name = plate.gameObject().AddComponent<PreviewName>();
    name.label = &Kit::Label("Name", plate.transform(), kCenter, {0, 0}, {280, 50}, kTreeNames[0], 30, kGold);
    // Needs the previews that Garages has already added; called earlier, this would find an empty
    // list. The names below are in the same order, which is what ties each preview to its caption.
    name.previews = parts.trees->vehicles;
    name.names.assign(std::begin(kTreeNames), std::end(kTreeNames));
}

void ExitAndCongrats(MainMenuParts& parts) {
    M& m = *parts.manager;
    Transform& exit = Dialog("Exitpanel", *parts.overlay, "LEAVE THE GAME?", {520, 280});
    Btn("YesButton", exit, kBottom, {-110, 30}, {180, 60}, "YES", On(m, [](M& x) { x.ExitYes(); }), kStop);
    Btn("NoButton", exit, kBottom, {110, 30}, {180, 60}, "NO", On(m, [](M& x) { x.close(); }), kGo);
    // One dialog, three holders: the parts for the slide, the manager for its buttons and the
    // loader as ExitDialog.
    parts.exitDialog = &exit.parent()->gameObject();
    m.Exitpanel = parts.exitDialog;
    parts.loader->ExitDialog = parts.exitDialog;

    Transform& congrats = Dialog("congratsPanel", *parts.overlay, "CONGRATULATIONS!", {560, 300});
    Kit::Label("Message", congrats, kCenter, {0, 0}, {500, 60}, "Coins were added to your balance", 26);
    GameObject& panel = congrats.parent()->gameObject();
    // This button closes its panel by itself, with no controller involved. The callback holds a
    // Ref and tests it first, so a click with an empty Ref does nothing.
    Btn("OkButton", congrats, kBottom, {0, 30}, {180, 60}, "OK",
        [ref = Ref<GameObject>(&panel)] {
            if (ref) ref->SetActive(false);
        },
        kGo);
    parts.congrats = &panel;
    m.congratsPanel = &panel;
}

void LoadingScreens(MainMenuParts& parts) {
    GameObject* dialog = nullptr;
    // LoadingDialog returns the filler image and hands back the dialog through its last argument.
    // The one local variable is reused, so each dialog must be stored before the next call
    // overwrites it.
    parts.levels->LoadingFiller = &LoadingDialog("LoadingDailog", *parts.overlay, dialog);
    parts.levels->LoadingDailog = dialog;
    parts.levels->LoadingFiller_freemode = &LoadingDialog("LoadingDailog_freemode", *parts.overlay, dialog);
    parts.levels->LoadingDailog_freemode = dialog;
    parts.loader->LoadingImage = &LoadingDialog("MenuLoadingDialog", *parts.overlay, dialog);
    parts.loader->LoadingDailog = dialog;
}

}  // namespace

MainMenuParts BuildMainMenu() {
    // Controllers comes before anything that binds callbacks, Garages before TreePanel, which
    // reads the tree previews, and the canvases before the screens placed on them. TitleScreen
    // must also precede the watch-video button, which is attached to the title.
    MainMenuParts parts;
    BuildAdMediator();  // the first survives every scene load; later ones go
    Controllers(parts);
    Garages(parts);
    GameObject& canvas = Kit::Canvas("MenuCanvas", 0);
    parts.canvas = &canvas.transform();
    parts.overlay = &Kit::Canvas("MenuOverlay", 30).transform();
    TitleScreen(parts);
    ModeChoosers(parts);
    LevelPanel(parts);
    RobotPanel(parts);
    TreePanel(parts);
    ExitAndCongrats(parts);
    BuildBannerStrip(*parts.canvas);
    LoadingScreens(parts);
    // This is the window built for this visit; the effects step prefers one kept from an earlier
    // visit if there is one.
    parts.dailyRewards = &BuildDailyRewardWindow();
    BuildWatchVideoButton(parts.title->transform(), {1, 0}, {-30, 30}, {280, 70});
    BuildSettingsPanels(parts);
    return parts;
}

// The effects come last because they look up finished panels and buttons; BuildMainMenu alone
// gives the same menu without that motion and without the prize panel's wiring.
void BuildMainMenuScene() { PlaceMainMenuEffects(BuildMainMenu()); }

}  // namespace rf
