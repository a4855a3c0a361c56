#include "menus/HighwayHooks.h"
#include "platform/core/GameObject.h"
#include "platform/packages/racing/RaceCar.h"
#include "platform/packages/racing/RaceController.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/playerPreferenceManagerScript.h"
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
constexpr glm::vec4 kTrafficColours[] = {
    {0.8f, 0.15f, 0.15f, 1.f}, {0.9f, 0.9f, 0.9f, 1.f}, {0.15f, 0.3f, 0.8f, 1.f}, {0.2f, 0.2f, 0.2f, 1.f}};

void Road() {
    GameObject& road = GameObject::Create("Highway");
    Transform* at = &road.transform();
    const float width = kLanes * kLaneWidth;
    SceneKit::Solid("Grass", at, Shape::Plane, {0, -0.02f, kRoadLength / 2}, {12, 1, kRoadLength / 10 + 10},
                    glm::vec4(0.35f, 0.6f, 0.3f, 1.f));
    SceneKit::Solid("Asphalt", at, Shape::Cube, {0, 0, kRoadLength / 2}, {width, 0.02f, kRoadLength + 100},
                    glm::vec4(0.22f, 0.22f, 0.24f, 1.f));
    for (int line = 1; line < kLanes; ++line) {
        const float x = (static_cast<float>(line) - kLanes / 2.f) * kLaneWidth;
        SceneKit::Solid("LaneLine_" + std::to_string(line), at, Shape::Cube, {x, 0.02f, kRoadLength / 2},
                        {0.15f, 0.02f, kRoadLength + 100}, glm::vec4(0.9f, 0.9f, 0.9f, 1.f));
    }
    SceneKit::Solid("FinishLine", at, Shape::Cube, {0, 0.03f, kRoadLength}, {width, 0.02f, 2},
                    glm::vec4(1.f, 1.f, 1.f, 1.f));
}

Prefab TrafficPrefab() {
    auto made = std::make_shared<int>(0);
    return Prefab{"TrafficCar", [made]() -> GameObject& {
                      const glm::vec4 colour = kTrafficColours[(*made)++ % std::size(kTrafficColours)];
                      GameObject& car = GameObject::Create("TrafficCar");
                      car.tag = "TrafficCar";
                      car.AddComponent<TrafficCar>();
                      SceneKit::Solid("Body", &car.transform(), Shape::Cube, {0, 0.7f, 0}, {1.9f, 1.2f, 4.5f}, colour);
                      return car;
                  }};
}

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
    camera.transform().SetLocalPosition({0, 4.5f, -10.f});
    camera.transform().SetLocalRotation(glm::angleAxis(glm::radians(12.f), glm::vec3(1, 0, 0)));
    camera.AddComponent<Camera>().backgroundColor = glm::vec4(0.55f, 0.75f, 0.95f, 1.f);
    return car;
}

std::function<void()> LoadMenu() {
    return [] { SceneManager::LoadSceneAsync("MainMenu"); };
}

void Screens(RaceController& race, RaceCar& car) {
    Transform& canvas = Kit::Canvas("HighwayCanvas", 0).transform();
    GameObject& hud = Kit::Stretch("HUD", canvas);
    race.hud = &hud;
    race.scoreText = &Kit::Label("Score", hud.transform(), kTop, {0, -16}, {400, 50}, "SCORE 0", 36, kGold);
    Kit::MakeButton("PauseButton", hud.transform(), kTopRight, {-20, -20}, {90, 50}, "II",
                    On(race, [](RaceController& r) { r.Pause(); }));
    Kit::MakeButton("SteerLeft", hud.transform(), kBottomLeft, {30, 30}, {160, 120}, "<",
                    On(car, [](RaceCar& c) { c.SteerLeft(); }));
    Kit::MakeButton("SteerRight", hud.transform(), kBottomRight, {-30, 30}, {160, 120}, ">",
                    On(car, [](RaceCar& c) { c.SteerRight(); }));

    Transform& result = Dialog("ResultPanel", canvas, "", {600, 380});
    race.resultPanel = &result.parent()->gameObject();
    race.resultTitle = result.Find("Title")->gameObject().GetComponent<Text>();
    race.resultScore = &Kit::Label("RunScore", result, kCenter, {0, 40}, {540, 50}, "", 34);
    race.resultCurrency = &Kit::Label("Cash", result, kCenter, {0, -10}, {540, 40}, "", 26, kGold);
    Kit::Label("Coins", result, kCenter, {0, -50}, {540, 36},
               fmt::format("+{} COINS", HighwayHooks::kRunCoins), 26, kGold);
    Kit::MakeButton("RetryButton", result, kBottom, {-120, 30}, {200, 60}, "RETRY",
                    [] { SceneManager::LoadSceneAsync("HighwaySunny"); }, kGo);
    Kit::MakeButton("MenuButton", result, kBottom, {120, 30}, {200, 60}, "MENU", LoadMenu(), kStop);

    Transform& pause = Dialog("PausePanel", canvas, "PAUSED", {520, 300});
    race.pausePanel = &pause.parent()->gameObject();
    Kit::MakeButton("ResumeButton", pause, kBottom, {-120, 30}, {200, 60}, "RESUME",
                    On(race, [](RaceController& r) { r.Resume(); }), kGo);
    Kit::MakeButton("MenuButton", pause, kBottom, {120, 30}, {200, 60}, "MENU", LoadMenu(), kStop);
}

}  // namespace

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
