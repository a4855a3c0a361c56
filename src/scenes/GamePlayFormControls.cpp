/*
 * Puts the touch controls on the canvases of the robot, the vehicles, the dragon and the trees,
 * and ties them to the components that carry them out. A control acts either through a callback
 * made by On or through a component on the button that names an axis, a button or a key. The
 * vehicles share one set of panels, and each lists its own in a FormPanelSwitch. The canvases and
 * player objects must exist before BuildFormControls runs. It fills the canvases, sets up the
 * victory stage, and binds the keys at the end.
 */
#include "forms/ActiveRobot.h"
#include "forms/ControlPanel.h"
#include "forms/DragonFlyController.h"
#include "forms/HelicopterController.h"
#include "forms/PlayerEffectControl.h"
#include "forms/RobotGuns.h"
#include "forms/TreeDamage.h"
#include "forms/TreeEffect.h"
#include "forms/noscontroller.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/packages/TouchControls.h"
#include "platform/packages/VehicleController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/view/Camera.h"
#include "scenes/ControlBindings.h"
#include "scenes/FormBuilders.h"
#include "scenes/FormPanelSwitch.h"
#include "scenes/GamePlayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Models.h"
#include "scenes/models/RobotPowerPoses.h"

#include <string>
#include <tuple>

namespace rf {
namespace {

using Kit = SceneKit;

// Anchors are fractions of the parent, with x from left to right and y from the bottom up. Offsets
// from the right edge are therefore negative.
constexpr glm::vec2 kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};
constexpr glm::vec4 kPad{1.f, 1.f, 1.f, 0.22f};
constexpr glm::vec4 kKnob{0.9f, 0.92f, 1.f, 0.7f};
constexpr glm::vec4 kPower{0.55f, 0.2f, 0.7f, 1.f};
constexpr glm::vec4 kFire{0.8f, 0.25f, 0.1f, 1.f};
// The offsets below rely on this size: columns 140 apart (-190 and -330) leave a gap of 20, and
// rows 68 apart (20, 88, 156, 224) leave 12.
constexpr glm::vec2 kButton{120, 56};

// Calls `op` on the live component behind `ref`; a press after it is gone does nothing.
template <typename T, typename F>
std::function<void()> On(T& target, F op) {
    // Holds a Ref instead of the reference, so the target is looked up anew at each press. `op` is
    // copied in because callers pass a temporary lambda.
    return [ref = Ref<T>(&target), op] {
        if (T* live = ref.Get()) op(*live);
    };
}

Button& PowerButton(std::string name, Transform& panel, glm::vec2 at, std::string caption,
                    std::function<void()> press, glm::vec4 color = kPower) {
    return Kit::MakeButton(std::move(name), panel, kBottomRight, at, kButton, std::move(caption),
                           std::move(press), color);
}

// A button that does nothing on a click and acts while held.
Button& HeldButton(std::string name, Transform& panel, glm::vec2 anchor, glm::vec2 at,
                   std::string caption, glm::vec4 color = kFire) {
    // The click handler is empty on purpose of the hold: the caller must add a pedal, axis, button
    // or key component, or pointer listeners, or the button has no effect.
    return Kit::MakeButton(std::move(name), panel, anchor, at, kButton, std::move(caption), [] {}, color);
}

// Where the left thumb rests: low on the left, a round pad with its knob.
VirtualJoystick& Joystick(Transform& panel) {
    Image& pad = Kit::Panel("Joystick", panel, kBottomLeft, {50, 40}, {220, 220}, kPad);
    pad.sprite = "disc";
    auto& stick = pad.gameObject().AddComponent<VirtualJoystick>();
    // Half of the pad's 220, so the radius matches the edge of the disc. Change it together with
    // the pad's size.
    stick.radius = 110.f;
    Image& knob = Kit::Panel("JoystickKnob", pad.transform(), {0.5f, 0.5f}, {0, 0}, {96, 96}, kKnob);
    knob.sprite = "disc";
    // Lets a touch on the knob reach the pad beneath, which carries the joystick component.
    knob.raycastTarget = false;
    stick.knob = knob.GetComponent<RectTransform>();
    return stick;
}

void RobotControls(GameManager& manager, Transform& panel) {
    Joystick(panel);
    // The powers move the robot model as they play.
    manager.RobotPlayer->AddComponent<RobotPowerPoses>();
    // Used below without a test, so the robot must carry this component. The guns further down are
    // optional, and without them there is no ROCKET button.
    auto* powers = manager.RobotPlayer->GetComponent<PlayerEffectControl>();
    // Pairs each caption with its operation. The order sets the button's number, its height on the
    // screen from the bottom up, and its place in `powersbtn`.
    const std::pair<const char*, void (PlayerEffectControl::*)()> moves[] = {
        {"BLAST", &PlayerEffectControl::Power1}, {"FLY HIT", &PlayerEffectControl::Power2},
        {"THROW", &PlayerEffectControl::Power3}, {"SPIN", &PlayerEffectControl::Power4}};
    float y = 20.f;
    int number = 0;
    for (const auto& [caption, op] : moves) {
        // `op = op` makes a copy of its own for the callback, which outlives this loop; a
        // structured binding cannot be captured by name before C++20.
        Button& button = PowerButton("Power" + std::to_string(++number), panel, {-190, y}, caption,
                                     On(*powers, [op = op](PlayerEffectControl& p) { (p.*op)(); }));
        powers->powersbtn.push_back(&button.gameObject());
        y += 68.f;
    }
    HeldButton("FireGuns", panel, kBottomRight, {-330, 20}, "FIRE").gameObject()
        .AddComponent<ButtonHandler>().Name = "FireMachineGuns";
    if (auto* guns = manager.RobotPlayer->GetComponent<RobotGuns>())
        Kit::MakeButton("FireRocket", panel, kBottomRight, {-330, 88}, kButton, "ROCKET",
                        On(*guns, [](RobotGuns& g) { g.FireRocketLauncher(); }), kFire);
}

// The car panel: driving for the cars and the bus, flying for the helicopter and the
// jet, guns for the tank and the jet. Each vehicle shows the parts it uses.
void VehicleControls(GameManager& manager, Transform& panel) {
    // Gas, brake, steering and nitro share one panel, so a single switch shows or hides all the
    // driving controls.
    GameObject& drive = Kit::Stretch("DrivePanel", panel);
    Button& gas = HeldButton("GasPedal", drive.transform(), kBottomRight, {-190, 20}, "GAS",
                             glm::vec4(0.15f, 0.6f, 0.25f, 1.f));
    auto& gasPedal = gas.gameObject().AddComponent<TouchPedal>();
    Button& brake = HeldButton("BrakePedal", drive.transform(), kBottomRight, {-330, 20}, "BRAKE");
    auto& brakePedal = brake.gameObject().AddComponent<TouchPedal>();
    for (auto [name, value, x] : {std::tuple{"SteerLeft", -1.f, 40.f}, std::tuple{"SteerRight", 1.f, 180.f}}) {
        auto& steer = HeldButton(name, drive.transform(), kBottomLeft, {x, 40}, value < 0 ? "<" : ">",
                                 glm::vec4(0.3f, 0.3f, 0.35f, 1.f))
                          .gameObject()
                          .AddComponent<AxisTouchButton>();
        // Both steering buttons feed the same axis, one with -1 and the other with 1.
        steer.axisName = "Horizontal";
        steer.axisValue = value;
    }
    Button& nitroButton = HeldButton("NitroButton", drive.transform(), kBottomRight, {-190, 88}, "NITRO",
                                     glm::vec4(0.1f, 0.5f, 0.9f, 1.f));
    auto& nitro = nitroButton.gameObject().AddComponent<noscontroller>();
    nitro._gas = &gas.gameObject();
    nitro._torvoCam = manager.torvo_Camera->GetComponent<VehicleCamera>();
    // Nitro lasts as long as the finger is down, so both listeners are needed: without the second,
    // nothing here would call mouseUp.
    nitroButton.AddPointerDownListener(On(nitro, [](noscontroller& n) { n.mouseDown(); }));
    nitroButton.AddPointerUpListener(On(nitro, [](noscontroller& n) { n.mouseUp(); }));
    // Hidden at the start, like the other vehicle panels; the FormPanelSwitch on each vehicle
    // lists the ones it needs.
    drive.SetActive(false);

    GameObject& flight = Kit::Stretch("FlightPanel", panel);
    Joystick(flight.transform());
    for (auto [name, value, y] : {std::tuple{"Climb", 1.f, 88.f}, std::tuple{"Descend", -1.f, 20.f}}) {
        auto& axis = HeldButton(name, flight.transform(), kBottomRight, {-190, y}, value > 0 ? "UP" : "DOWN",
                                glm::vec4(0.3f, 0.3f, 0.35f, 1.f))
                         .gameObject()
                         .AddComponent<AxisTouchButton>();
        axis.axisName = "Up/Down";
        axis.axisValue = value;
    }
    flight.SetActive(false);

    GameObject& guns = Kit::Stretch("GunPanel", panel);
    // This column starts at 88 because the tank shows the guns together with the drive panel,
    // whose BRAKE button already stands at {-330, 20}.
    HeldButton("FireGuns", guns.transform(), kBottomRight, {-330, 88}, "FIRE").gameObject()
        .AddComponent<ButtonHandler>().Name = "FireMachineGuns";
    Kit::MakeButton("FireRocket", guns.transform(), kBottomRight, {-330, 156}, kButton, "ROCKET",
                    On(manager, [](GameManager& m) {
                        // The tank and the jet name their rocket operation differently.
                        if (GameObject* player = m.activePlayer.Get()) {
                            // Both names go to whichever object is active at the moment of the
                            // press, so the callback need not know which vehicle it is.
                            player->SendMessage("TankRocketLauncher");
                            player->SendMessage("FireRocket");
                        }
                    }),
                    kFire);
    guns.SetActive(false);

    GameObject& missile = Kit::Stretch("MissilePanel", panel);
    HeldButton("FireMissile", missile.transform(), kBottomRight, {-330, 20}, "MISSILE").gameObject()
        .AddComponent<ButtonHandler>().Name = "FireMissile";
    missile.SetActive(false);

    // Entry i belongs to carPlayer[i]: 0 drives, 1 drives with guns, 2 flies with missiles, 3
    // flies with guns. Reordering the vehicles means reordering this list.
    const std::vector<std::vector<GameObject*>> shown = {
        {&drive}, {&drive, &guns}, {&flight, &missile}, {&flight, &guns}};
    // Stops at the shorter list, so a vehicle past the fourth gets no panels and no pedals. The
    // entries it does reach must be set, as they are used without a test.
    for (size_t i = 0; i < manager.carPlayer.size() && i < shown.size(); ++i) {
        GameObject* car = manager.carPlayer[i].Get();
        auto& panels = car->AddComponent<FormPanelSwitch>();
        for (GameObject* part : shown[i]) panels.panels.push_back(part);
        // Only vehicles with this controller take the pedals. They all point to the same two
        // pedals, which must therefore live as long as the vehicles use them.
        if (auto* vehicle = car->GetComponent<VehicleController>()) {
            vehicle->gasPedal = &gasPedal;
            vehicle->brakePedal = &brakePedal;
        }
    }
    // The bus has a field of its own outside carPlayer, so it is wired separately. It must have a
    // VehicleController.
    auto& busPanels = manager.busPlayer->AddComponent<FormPanelSwitch>();
    busPanels.panels.push_back(&drive);
    auto* bus = manager.busPlayer->GetComponent<VehicleController>();
    bus->gasPedal = &gasPedal;
    bus->brakePedal = &brakePedal;
}

void DragonControls(GameManager& manager, Transform& panel) {
    // Both components are used without a test, so the dragon must carry them; its key panel below
    // is optional.
    auto* dragon = manager.dragonplayer->GetComponent<DragonFlyController>();
    auto* flight = manager.dragonplayer->GetComponent<HelicopterController>();
    Joystick(panel);
    Image& trackpad = Kit::Panel("Trackpad", panel, {1.f, 1.f}, {-20, -90}, {400, 220}, glm::vec4(1, 1, 1, 0.08f));
    dragon->trackpad = &trackpad.gameObject();
    // FLY stands in the same spot as DOWN. The dragon receives them through different fields,
    // flyButton and flycontrol, so the two can be shown separately.
    dragon->flyButton = &PowerButton("FlyButton", panel, {-190, 20}, "FLY",
                                     On(*dragon, [](DragonFlyController& d) { d.FlyingDragon(); }))
                             .gameObject();

    // Makes one climb or descend button: pressing passes true and releasing passes false. The
    // outer lambda may capture by reference because it is used only in this function, but the
    // listeners stay with the button and so copy `up`.
    auto climb = [&](const char* name, float y, const char* caption, bool up) {
        Button& button = HeldButton(name, panel, kBottomRight, {-190, y}, caption, glm::vec4(0.3f, 0.3f, 0.35f, 1.f));
        button.AddPointerDownListener(On(*flight, [up](HelicopterController& h) { up ? h.DragonUp(true) : h.DragonDown(true); }));
        button.AddPointerUpListener(On(*flight, [up](HelicopterController& h) { up ? h.DragonUp(false) : h.DragonDown(false); }));
        dragon->flycontrol.push_back(&button.gameObject());
    };
    climb("DragonUp", 88.f, "UP", true);
    climb("DragonDown", 20.f, "DOWN", false);
    // FAST and SLOW hold the keys of the dragon's key panel; E and Q climb and descend
    // as they do for the helicopter.
    if (auto* keyPanel = manager.dragonplayer->GetComponent<ControlPanel>()) {
        // The same constants go to the touch buttons below, so the key panel and the buttons agree
        // on the key even if a binding changes.
        keyPanel->SpeedUp = ControlBindings::kFaster;
        keyPanel->SpeedDown = ControlBindings::kSlower;
    }
    const std::tuple<const char*, const char*, float, KeyCode> keys[] = {
        {"SpeedUp", "FAST", 156.f, ControlBindings::kFaster},
        {"SpeedDown", "SLOW", 224.f, ControlBindings::kSlower}};
    for (const auto& [name, caption, y, key] : keys) {
        Button& button = HeldButton(name, panel, kBottomRight, {-330, y}, caption, glm::vec4(0.3f, 0.3f, 0.35f, 1.f));
        button.gameObject().AddComponent<TouchKeyButton>().key = key;
        // Listed with UP and DOWN, so the dragon handles all four flight buttons as one group.
        dragon->flycontrol.push_back(&button.gameObject());
    }

    // The ground attacks start visible and the air attacks, further down, start hidden. The dragon
    // gets both panels so that it can swap them.
    GameObject& ground = Kit::Stretch("GroundFire", panel);
    Button& fire = HeldButton("BreatheFire", ground.transform(), kBottomRight, {-330, 20}, "FIRE");
    fire.AddPointerDownListener(On(*dragon, [](DragonFlyController& d) { d.pointdownfire(); }));
    fire.AddPointerUpListener(On(*dragon, [](DragonFlyController& d) { d.pointup(); }));
    PowerButton("GroundAttack1", ground.transform(), {-330, 88}, "TRAIL",
                On(*dragon, [](DragonFlyController& d) { d.GroundAttack_1(); }));
    PowerButton("GroundAttack2", ground.transform(), {-330, 156}, "LIGHTNING",
                On(*dragon, [](DragonFlyController& d) { d.GroundAttack_2(); }));
    dragon->groundfire = &ground;

    GameObject& air = Kit::Stretch("FlyFire", panel);
    Button& flyFire = HeldButton("FlyingFire", air.transform(), kBottomRight, {-330, 20}, "FIRE");
    // In the air one press starts the fire and the flying attack together, while the release makes
    // the single call to pointup, as on the ground.
    flyFire.AddPointerDownListener(On(*dragon, [](DragonFlyController& d) {
        d.pointdownfire();
        d.FlyingAttack_1();
    }));
    flyFire.AddPointerUpListener(On(*dragon, [](DragonFlyController& d) { d.pointup(); }));
    air.SetActive(false);
    dragon->Flyfire = &air;
}

void TreeControls(GameManager& manager, Transform& panel) {
    Joystick(panel);
    Image& filler = Kit::Panel("PowerFiller", panel, {0.5f, 1.f}, {0, -110}, {300, 24}, glm::vec4(0.4f, 0.9f, 0.2f, 0.9f));
    filler.gameObject().SetActive(false);
    // One attack button serves whichever tree is in play.
    Button& attack = PowerButton("TreeAttack", panel, {-190, 20}, "LEAVES", On(manager, [](GameManager& m) {
                                     // The tree is looked up at the press, not when the button is
                                     // made. With no active player, or one without a TreeEffect,
                                     // the press does nothing.
                                     if (GameObject* tree = m.activePlayer.Get())
                                         if (auto* effect = tree->GetComponent<TreeEffect>()) effect->Attack1();
                                 }));
    // Every tree gets the same button and the same filler bar, so a change one tree makes to them
    // is seen by the others. Each tree must have both components.
    for (auto& tree : manager.treePlayer) {
        tree->GetComponent<TreeEffect>()->powersbtn.push_back(&attack.gameObject());
        tree->GetComponent<TreeDamage>()->powerfiller = &filler.gameObject();
    }
}

// The chosen robot on the podium with its own camera, shown with the win dialog.
void VictoryStage(UIManager& ui) {
    // Without a win dialog there is nothing to carry the ActiveRobot component, so no stage is
    // built.
    if (!ui.WinDialouge) return;
    GameObject& stage = GameObject::Create("VictoryStage");
    // Models and camera are children of the stage, so moving it moves the whole scene without
    // upsetting the view.
    stage.transform().SetPosition({0, 0, 200});
    auto& show = ui.WinDialouge->AddComponent<ActiveRobot>();
    // Each robot as the level shows it, in its skin.
    for (int i = 0; i < 4; ++i) {
        GameObject& model = GameObject::Create("VictoryRobot" + std::to_string(i + 1), &stage.transform());
        BuildRobotModel(&model.transform(), i);
        model.SetActive(false);
        // Added in order, so the index in this list equals the robot index given to
        // BuildRobotModel. All start hidden.
        show.treerobot.push_back(&model);
    }
    GameObject& camera = GameObject::Create("VictoryCamera", &stage.transform());
    camera.transform().SetLocalPosition({0, 2.5f, -7.f});
    // LookAt takes a world point, hence the stage's position is added. The camera stands at {0,
    // 2.5, 193} and looks at {0, 1.5, 200}, slightly downwards.
    camera.transform().LookAt(stage.transform().position() + glm::vec3(0, 1.5f, 0));
    camera.AddComponent<Camera>().depth = 10.f;
    camera.SetActive(false);
    show.victorycam = &camera;
}

}  // namespace

// The four canvases and the torvo camera must be set, since they are used without a test. The
// general UI may be missing, in which case the bindings receive a null pointer for it.
void BuildFormControls(GameManager& manager, UIManager& ui) {
    RobotControls(manager, manager.robot_Canvas->transform());
    VehicleControls(manager, manager.torvo_Canvas->transform());
    DragonControls(manager, manager.dragon_canvas->transform());
    TreeControls(manager, manager.tree_Canvas->transform());
    VictoryStage(ui);
    // Last: every panel and dialog the keys reach exists now.
    ControlBindings::Bind({manager.robot_Canvas.Get(), manager.torvo_Canvas.Get(),
                           manager.dragon_canvas.Get(), manager.tree_Canvas.Get(),
                           manager.generalUI ? &manager.generalUI.Get()->gameObject() : nullptr,
                           ui.PauseDialouge.Get(), ui.WinDialouge.Get(), ui.LoseDialouge.Get(),
                           manager.Levelinfopanel.Get()});
}

}  // namespace rf
