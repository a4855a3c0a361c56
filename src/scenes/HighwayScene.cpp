/*
 * Builds the highway race scene in code: a closed straight road, the player's car with its camera,
 * a prefab for traffic, and the HUD with its two dialogs. BuildHighwayScene makes the
 * RaceController first, gives it the road length and the traffic prefab, then passes it with the
 * car to Screens, which fills the controller's UI references and ties the buttons to both. The
 * road runs along +Z from 0 to kRoadLength, centred on x = 0. Road and PlayerCar use the same lane
 * constants, so the painted lanes and the car's lanes agree.
 */
#include "menus/HighwayHooks.h"
#include "platform/core/GameObject.h"
#include "platform/packages/racing/RaceCar.h"
#include "platform/packages/racing/RaceController.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/view/Camera.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/ControlBindings.h"
#include "scenes/MenuKit.h"
#include "scenes/MenuScenes.h"
#include "scenes/models/Models.h"

#include <fmt/format.h>

#include <iterator>
#include <memory>
#include <string>

namespace rf {
namespace {

using Kit = SceneKit;
using namespace menu;
using Shape = PrimitiveShape;

constexpr int kLanes = 4;
constexpr float kLaneWidth = 3.5f;
constexpr float kRoadLength = 1500.f;
// Road writes the asphalt and lane lines as kRoadLength + 100, which is twice this value, while
// the rails use the constant. Change them together.
constexpr float kRoadBeyondEnds = 50.f;   // the asphalt runs on past the start and the finish
constexpr float kGrassWidth = 2000.f;
// Added at both ends, so the grass is 1500 + 2 * 1000 = 3500 long. Road divides the plane's sizes
// by 10 to get its scale, here 200 by 350.
constexpr float kGrassBeyondEnds = 1000.f;
constexpr float kRailHeight = 1.f;
constexpr float kRailThickness = 0.4f;
constexpr glm::vec4 kTrafficColours[] = {
    {0.8f, 0.15f, 0.15f, 1.f}, {0.9f, 0.9f, 0.9f, 1.f}, {0.15f, 0.3f, 0.8f, 1.f}, {0.2f, 0.2f, 0.2f, 1.f}};

// The road is closed: solid guard rails along both sides and a barrier across each
// end, so nothing driving it (the player's car keeps to its lanes, traffic to its
// own) can leave it.
void Edges(Transform& at, float width) {
    // 1500 + 2 * 50 = 1600, centred at z = 750, so the rails reach from -50 to 1550, where the
    // barriers stand.
    const float length = kRoadLength + 2 * kRoadBeyondEnds;
    const glm::vec4 rail(0.75f, 0.75f, 0.78f, 1.f);
    // Half the thickness is added to put the inner face flush with the asphalt: for a width of 14
    // the centre is at 7.2 and the face at 7.
    for (float side : {-1.f, 1.f}) {
        SceneKit::Solid(side < 0 ? "GuardRailLeft" : "GuardRailRight", &at, Shape::Cube,
                        {side * (width / 2 + kRailThickness / 2), kRailHeight / 2, kRoadLength / 2},
                        {kRailThickness, kRailHeight, length}, rail)
            .AddComponent<BoxCollider>();
    }
    // A barrier is twice the rail height, so a centre at kRailHeight rests it on the ground. Its
    // width takes in both rails, leaving no gap at the corners.
    for (float z : {-kRoadBeyondEnds, kRoadLength + kRoadBeyondEnds})
        SceneKit::Solid(z < 0 ? "BarrierStart" : "BarrierEnd", &at, Shape::Cube,
                        {0, kRailHeight, z}, {width + 2 * kRailThickness, 2 * kRailHeight, 1.f},
                        glm::vec4(0.85f, 0.2f, 0.15f, 1.f))
            .AddComponent<BoxCollider>();
}

void Road() {
    GameObject& road = GameObject::Create("Highway");
    Transform* at = &road.transform();
    const float width = kLanes * kLaneWidth;
    // Grass to the horizon on every side, so the chase camera never looks into a void.
    SceneKit::Solid("Grass", at, Shape::Plane, {0, -0.02f, kRoadLength / 2},
                    {kGrassWidth / 10, 1, kRoadLength / 10 + 2 * kGrassBeyondEnds / 10},
                    glm::vec4(0.35f, 0.6f, 0.3f, 1.f));
    SceneKit::Solid("Asphalt", at, Shape::Cube, {0, 0, kRoadLength / 2}, {width, 0.02f, kRoadLength + 100},
                    glm::vec4(0.22f, 0.22f, 0.24f, 1.f));
    for (int line = 1; line < kLanes; ++line) {
        // Lines go between lanes only, centred on the road: for four lanes x is -3.5, 0 and 3.5.
        // The float division keeps an odd lane count centred too.
        const float x = (static_cast<float>(line) - kLanes / 2.f) * kLaneWidth;
        // The heights are stacked so that no two top faces coincide and flicker: the asphalt's top
        // is at 0.01, the lane lines' at 0.03 and the finish line's at 0.04.
        SceneKit::Solid("LaneLine_" + std::to_string(line), at, Shape::Cube, {x, 0.02f, kRoadLength / 2},
                        {0.15f, 0.02f, kRoadLength + 100}, glm::vec4(0.9f, 0.9f, 0.9f, 1.f));
    }
    SceneKit::Solid("FinishLine", at, Shape::Cube, {0, 0.03f, kRoadLength}, {width, 0.02f, 2},
                    glm::vec4(1.f, 1.f, 1.f, 1.f));
    Edges(*at, width);
}

Prefab TrafficPrefab() {
    // The count of cars made lives in the prefab's own function (the race keeps the
    // one prefab and makes every car from it).
    return Prefab{"TrafficCar", [made = 0u]() mutable -> GameObject& {
                      // Colours are dealt in turn, so the fifth car has the first one's colour
                      // again. The lambda is mutable because this changes its captured count.
                      const glm::vec4 colour = kTrafficColours[made++ % std::size(kTrafficColours)];
                      GameObject& car = GameObject::Create("TrafficCar");
                      car.tag = "TrafficCar";
                      car.AddComponent<TrafficCar>();
                      SceneKit::Solid("Body", &car.transform(), Shape::Cube, {0, 0.7f, 0}, {1.9f, 1.2f, 4.5f}, colour);
                      return car;
                  }};
}

// Makes the car at the start of the road with its body, tank model and camera as children, so that
// they move with it. The caller gets the RaceCar to connect it to the race and the steering
// buttons.
RaceCar& PlayerCar() {
    GameObject& object = GameObject::Create("PlayerCar");
    object.tag = "Player";
    auto& car = object.AddComponent<RaceCar>();
    car.lanes = kLanes;
    car.laneWidth = kLaneWidth;
    car.lane = 1;
    SceneKit::Solid("Body", &object.transform(), Shape::Cube, {0, 0.6f, 0}, {1.8f, 1.0f, 4.2f},
                    glm::vec4(1.f, 0.75f, 0.1f, 1.f));
    SceneKit::Solid("Cabin", &object.transform(), Shape::Cube, {0, 1.3f, -0.3f}, {1.5f, 0.6f, 2.f},
                    glm::vec4(0.2f, 0.25f, 0.3f, 1.f));
    // The tank mode's highway: the player drives the tank form.
    WearModel(object, BuildTankModel(&object.transform(), 1));
    // The camera rides behind and above the car, looking down the road (cameras look
    // along their +Z) and a little down.
    GameObject& camera = GameObject::Create("ChaseCamera", &object.transform());
    // Relative to the car. A positive turn about X tips +Z downwards: from 4.5 up at 12 degrees,
    // the middle of the view meets the road about 21 ahead of the camera, some 11 ahead of the
    // car.
    camera.transform().SetLocalPosition({0, 4.5f, -10.f});
    camera.transform().SetLocalRotation(glm::angleAxis(glm::radians(12.f), glm::vec3(1, 0, 0)));
    camera.AddComponent<Camera>().backgroundColor = glm::vec4(0.55f, 0.75f, 0.95f, 1.f);
    return car;
}

// Shared by the MENU buttons of both dialogs. The name must be one that RegisterGameScenes
// registers.
std::function<void()> LoadMenu() {
    return [] { SceneManager::LoadSceneAsync("MainMenu"); };
}

void Screens(RaceController& race, RaceCar& car) {
    Transform& canvas = Kit::Canvas("HighwayCanvas", 0).transform();
    GameObject& hud = Kit::Stretch("HUD", canvas);
    // The arrows and the stick steer: the race's buttons take no keyboard focus.
    hud.AddComponent<Canvas>().navigation = false;
    race.hud = &hud;
    race.scoreText = &Kit::Label("Score", hud.transform(), kTop, {0, -16}, {400, 50}, "SCORE 0", 36, kGold);
    Kit::MakeButton("PauseButton", hud.transform(), kTopRight, {-20, -20}, {90, 50}, "II",
                    On(race, [](RaceController& r) { r.Pause(); }));
    Kit::MakeButton("SteerLeft", hud.transform(), kBottomLeft, {30, 30}, {160, 120}, "<",
                    On(car, [](RaceCar& c) { c.SteerLeft(); }));
    Kit::MakeButton("SteerRight", hud.transform(), kBottomRight, {-30, 30}, {160, 120}, ">",
                    On(car, [](RaceCar& c) { c.SteerRight(); }));

    // Dialog returns the box that holds the content. The controller gets that box's parent
    // instead, so switching the panel covers the whole dialog. The title is left empty here and
    // handed over as resultTitle.
    Transform& result = Dialog("ResultPanel", canvas, "", {600, 380});
    race.resultPanel = &result.parent()->gameObject();
    // Relies on Dialog making a child called "Title".
    race.resultTitle = result.Find("Title")->gameObject().GetComponent<Text>();
    race.resultScore = &Kit::Label("RunScore", result, kCenter, {0, 40}, {540, 50}, "", 34);
    race.resultCurrency = &Kit::Label("Cash", result, kCenter, {0, -10}, {540, 40}, "", 26, kGold);
    // The coins are a fixed amount, so the text is written once here, while the score and cash
    // labels start empty and are handed to the controller.
    Kit::Label("Coins", result, kCenter, {0, -50}, {540, 36},
               fmt::format("+{} COINS", HighwayHooks::kRunCoins), 26, kGold);
    // Retrying loads this same scene again by its registered name, so the race is built anew
    // instead of being reset piece by piece.
    Kit::MakeButton("RetryButton", result, kBottom, {-120, 30}, {200, 60}, "RETRY",
                    [] { SceneManager::LoadSceneAsync("HighwaySunny"); }, kGo);
    Kit::MakeButton("MenuButton", result, kBottom, {120, 30}, {200, 60}, "MENU", LoadMenu(), kStop);

    Transform& pause = Dialog("PausePanel", canvas, "PAUSED", {520, 300});
    race.pausePanel = &pause.parent()->gameObject();
    Kit::MakeButton("ResumeButton", pause, kBottom, {-120, 30}, {200, 60}, "RESUME",
                    On(race, [](RaceController& r) { r.Resume(); }), kGo);
    Kit::MakeButton("MenuButton", pause, kBottom, {120, 30}, {200, 60}, "MENU", LoadMenu(), kStop);
    // Escape pauses and resumes, R retries and M leaves, as in a level.
    ControlBindings::Bind({&hud, race.resultPanel.Get(), race.pausePanel.Get()});
}

}  // namespace

// Screens comes last because its buttons and labels need both the controller and the car to exist.
void BuildHighwayScene() {
    GameObject::Create("ProfileStore").AddComponent<playerPreferenceManagerScript>();
    GameObject& controller = GameObject::Create("RaceController");
    auto& race = controller.AddComponent<RaceController>();
    race.roadLength = kRoadLength;
    race.trafficCar = TrafficPrefab();
    HighwayHooks::Attach(race);
    Road();
    RaceCar& car = PlayerCar();
    race.player = &car;
    Screens(race, car);
}

}  // namespace rf
