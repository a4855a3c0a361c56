#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/packages/HomingLauncher.h"
#include "platform/render/Camera.h"
#include "scenes/GamePlayParts.h"
#include "scenes/SceneKit.h"

#include <string>

namespace rf {
namespace {

using Shape = PrimitiveShape;

constexpr glm::vec4 kSteel{0.55f, 0.58f, 0.62f, 1.f};
constexpr glm::vec4 kDark{0.15f, 0.15f, 0.18f, 1.f};
constexpr glm::vec4 kGlass{0.4f, 0.6f, 0.8f, 1.f};

// A form's root: the player's place and facing; its look is in its children.
GameObject& FormRoot(std::string name) {
    GameObject& root = GameObject::Create(std::move(name));
    root.tag = "Player";
    return root;
}

GameObject& Robot(UIManager& ui) {
    GameObject& robot = FormRoot("Robot");
    Transform* at = &robot.transform();
    SceneKit::Solid("Body", at, Shape::Cube, {0, 1.5f, 0}, {1.2f, 1.4f, 0.7f}, kSteel);
    SceneKit::Solid("Head", at, Shape::Sphere, {0, 2.55f, 0}, glm::vec3(0.6f), kSteel);
    SceneKit::Solid("Visor", at, Shape::Cube, {0, 2.6f, 0.28f}, {0.45f, 0.12f, 0.1f}, kGlass);
    SceneKit::Solid("LeftArm", at, Shape::Capsule, {-0.85f, 1.5f, 0}, {0.35f, 0.7f, 0.35f}, kSteel);
    SceneKit::Solid("RightArm", at, Shape::Capsule, {0.85f, 1.5f, 0}, {0.35f, 0.7f, 0.35f}, kSteel);
    SceneKit::Solid("LeftLeg", at, Shape::Capsule, {-0.3f, 0.45f, 0}, {0.4f, 0.45f, 0.4f}, kDark);
    SceneKit::Solid("RightLeg", at, Shape::Capsule, {0.3f, 0.45f, 0}, {0.4f, 0.45f, 0.4f}, kDark);
    // The robot's shoulder launchers: the level UI switches their homing.
    for (const char* side : {"Left", "Right"}) {
        const float x = side[0] == 'L' ? -0.55f : 0.55f;
        GameObject& launcher = SceneKit::Solid(std::string("MissileLauncher") + side, at,
                                               Shape::Cylinder, {x, 2.3f, -0.1f},
                                               {0.25f, 0.3f, 0.25f}, kDark);
        launcher.AddComponent<HomingLauncher>();
        ui.missile.push_back(&launcher);
    }
    return robot;
}

GameObject& Car(int number, glm::vec4 paint) {
    GameObject& car = FormRoot("Car" + std::to_string(number));
    Transform* at = &car.transform();
    SceneKit::Solid("Body", at, Shape::Cube, {0, 0.6f, 0}, {2.f, 0.8f, 4.2f}, paint);
    SceneKit::Solid("Cabin", at, Shape::Cube, {0, 1.25f, -0.3f}, {1.7f, 0.6f, 2.f}, kGlass);
    int wheel = 0;
    for (float x : {-1.f, 1.f})
        for (float z : {-1.4f, 1.4f})
            SceneKit::Solid("Wheel" + std::to_string(++wheel), at, Shape::Cylinder, {x, 0.35f, z},
                            {0.7f, 0.15f, 0.7f}, kDark)
                .transform()
                .SetLocalEulerAngles({0, 0, 90});
    car.SetActive(false);
    return car;
}

GameObject& Bus() {
    GameObject& bus = FormRoot("Bus");
    Transform* at = &bus.transform();
    SceneKit::Solid("Body", at, Shape::Cube, {0, 1.7f, 0}, {2.6f, 2.8f, 9.f},
                    glm::vec4(0.95f, 0.75f, 0.1f, 1.f));
    SceneKit::Solid("Windows", at, Shape::Cube, {0, 2.3f, 0}, {2.65f, 0.8f, 8.f}, kGlass);
    bus.SetActive(false);
    return bus;
}

GameObject& Dragon() {
    GameObject& dragon = FormRoot("Dragon");
    Transform* at = &dragon.transform();
    const glm::vec4 scales{0.2f, 0.55f, 0.25f, 1.f};
    SceneKit::Solid("Body", at, Shape::Capsule, {0, 1.6f, 0}, {1.6f, 1.6f, 3.f}, scales)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    SceneKit::Solid("Head", at, Shape::Sphere, {0, 2.4f, 2.6f}, glm::vec3(0.9f), scales);
    SceneKit::Solid("Wings", at, Shape::Cube, {0, 2.4f, 0}, {7.f, 0.15f, 2.f},
                    glm::vec4(0.1f, 0.35f, 0.15f, 1.f));
    SceneKit::Solid("Tail", at, Shape::Cylinder, {0, 1.4f, -2.8f}, {0.4f, 1.2f, 0.4f}, scales)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    dragon.SetActive(false);
    return dragon;
}

GameObject& Tree(int number, glm::vec4 leaves) {
    GameObject& tree = FormRoot("Tree_" + std::to_string(number));
    Transform* at = &tree.transform();
    SceneKit::Solid("Trunk", at, Shape::Cylinder, {0, 1.4f, 0}, {0.7f, 1.4f, 0.7f},
                    glm::vec4(0.4f, 0.25f, 0.1f, 1.f));
    SceneKit::Solid("Crown", at, Shape::Sphere, {0, 3.5f, 0}, glm::vec3(2.6f), leaves);
    tree.SetActive(false);
    return tree;
}

// The transformation model's state machine: "Fwd" and "Rev" play the change one way
// or the other for the 3 s a transformation lasts; it rests in its default state.
std::shared_ptr<const AnimatorController> TransformationController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "RobotTransform";
    controller->parameters = {{"Fwd", AnimatorParameter::Type::Trigger, 0.f},
                              {"Rev", AnimatorParameter::Type::Trigger, 0.f}};
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    layer.states = {{"Idle", 1.f, true, 1.f, {}},
                    {"Forward", 3.f, false, 1.f, {}},
                    {"Reverse", 3.f, false, 1.f, {}}};
    using Mode = AnimatorCondition::Mode;
    layer.transitions = {{"", "Forward", {{"Fwd", Mode::If, 0.f}}},
                         {"", "Reverse", {{"Rev", Mode::If, 0.f}}},
                         {"Forward", "Idle", {}, true, 1.f},
                         {"Reverse", "Idle", {}, true, 1.f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

GameObject& TransformationModel() {
    GameObject& model = GameObject::Create("RobotTransform");
    Transform* at = &model.transform();
    SceneKit::Solid("Core", at, Shape::Sphere, {0, 1.5f, 0}, glm::vec3(1.6f),
                    glm::vec4(0.85f, 0.85f, 0.95f, 1.f));
    SceneKit::Solid("Shell", at, Shape::Cube, {0, 1.2f, 0}, {2.2f, 0.6f, 2.8f}, kSteel);
    model.AddComponent<Animator>().controller = TransformationController();
    model.SetActive(false);
    return model;
}

GameObject& FormCamera(std::string name, bool shown) {
    GameObject& object = GameObject::Create(std::move(name));
    object.transform().SetPosition({0.f, 9.f, -16.f});
    object.transform().LookAt(glm::vec3(0.f, 1.5f, 0.f));
    object.AddComponent<Camera>();
    object.SetActive(shown);
    return object;
}

}  // namespace

void BuildPlayerForms(GameManager& manager, UIManager& ui) {
    manager.RobotPlayer = &Robot(ui);
    const glm::vec4 paints[] = {{0.8f, 0.1f, 0.1f, 1.f},
                                {0.1f, 0.3f, 0.85f, 1.f},
                                {0.95f, 0.8f, 0.1f, 1.f},
                                {0.1f, 0.65f, 0.25f, 1.f}};
    for (int i = 0; i < 4; ++i) manager.carPlayer.push_back(&Car(i + 1, paints[i]));
    manager.busPlayer = &Bus();
    manager.dragonplayer = &Dragon();
    const glm::vec4 leaves[] = {{0.2f, 0.6f, 0.2f, 1.f},  {0.35f, 0.7f, 0.15f, 1.f},
                                {0.1f, 0.45f, 0.2f, 1.f}, {0.8f, 0.45f, 0.1f, 1.f},
                                {0.85f, 0.4f, 0.6f, 1.f}, {0.55f, 0.75f, 0.7f, 1.f}};
    for (int i = 0; i < 6; ++i) manager.treePlayer.push_back(&Tree(i + 1, leaves[i]));
    manager.robotTransform = &TransformationModel();

    // Until the follow camera comes, each form's camera looks over the play area.
    manager.robotCamera = &FormCamera("RobotCamera", true);
    manager.mainCamera = &FormCamera("Main Camera", false);
    manager.torvo_Camera = &FormCamera("TorvoCamera", false);
    manager.dragonCamera = &FormCamera("DragonCamera", false);
}

}  // namespace rf
