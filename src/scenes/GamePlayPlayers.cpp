/*
 * Builds the player's forms as scene objects and leaves them, with the cameras that follow them,
 * in the game manager. The robot, the dragon and the trees are each a root with simple solids, a
 * walking body, camera figures, an animator and their own controllers, linked to one another while
 * the form is made. Later steps read what earlier ones stored: the skins look up body parts by
 * name in the finished robot, bus and dragon, and the cameras need their targets. Effects and
 * hitting triggers start switched off, and the controllers hold the references to them.
 */
#include "enemies/DamageManager.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "forms/CamStats.h"
#include "forms/CameraSmoothFollow.h"
#include "forms/ControlPanel.h"
#include "forms/DragonAttack.h"
#include "forms/DragonFlyController.h"
#include "forms/EnemyDamage.h"
#include "forms/HelicopterController.h"
#include "forms/OnEnablerobottransform.h"
#include "forms/PlayerEffectControl.h"
#include "forms/PunchEffect.h"
#include "forms/TransformationTextures.h"
#include "forms/TreeDamage.h"
#include "forms/TreeEffect.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/FireEmitter.h"
#include "platform/packages/HomingLauncher.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/VehicleController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/view/Camera.h"
#include "scenes/EnemyPrefabs.h"
#include "scenes/FormAnimators.h"
#include "scenes/FormBuilders.h"
#include "scenes/GamePlayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Effects.h"
#include "scenes/models/Models.h"

#include <string>

namespace rf {
namespace forms {

using Shape = PrimitiveShape;

// The root is returned active and untextured by any form; a caller that wants its form hidden, as
// Tree does, switches it off once it is complete.
GameObject& FormRoot(std::string name) {
    GameObject& root = GameObject::Create(std::move(name));
    root.tag = "Player";
    return root;
}

// The effect comes back inactive although its particles are set to loop, so it shows nothing until
// whoever holds the reference activates it. It is dressed before it is switched off, and anything
// parented to it later sleeps and wakes with it.
GameObject& Effect(std::string name, Transform* parent, PrimitiveShape shape, glm::vec3 at,
                   glm::vec3 scale, glm::vec4 color) {
    GameObject& effect = SceneKit::Solid(std::move(name), parent, shape, at, scale, color);
    effect.GetComponent<MeshRenderer>()->castShadows = false;
    effect.AddComponent<ParticleSystem>().loop = true;
    DressEffect(effect);
    effect.SetActive(false);
    return effect;
}

// An empty object with no mesh or collider; the height is measured from the parent's origin, which
// for a form is at its feet.
GameObject& AimPoint(Transform* parent, float height) {
    GameObject& point = GameObject::Create("AimPoint", parent);
    point.transform().SetLocalPosition({0, height, 0});
    return point;
}

namespace {

// A walking form: a capsule body that stays upright, moved by the character
// controller from the joystick.
void Walker(GameObject& root, float mass, float radius, float height, float speed) {
    // Rotation is frozen because a capsule with free rotation would tip over at the first push;
    // turning is left to the character controller.
    auto& body = root.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    // Half the height lifts the capsule so that its lower end sits at the root's origin: the
    // robot's 2.9 puts the centre at 1.45 and the capsule spans 0 to 2.9.
    capsule.SetCenter({0, height / 2.f, 0});
    root.AddComponent<ThirdPersonCharacter>().moveSpeed = speed;
    root.AddComponent<ThirdPersonUserControl>();
}

// Distance and height differ by view while both dampings are the same for all. The target need not
// be a form's root: the dragon has one set on its root for walking and a second on a child for
// flying.
void Stats(GameObject& target, float distance, float height) {
    auto& stats = target.AddComponent<CamStats>();
    stats.distance = distance;
    stats.height = height;
    stats.rotationDamping = 10.f;
    stats.heightDamping = 5.f;
}

// A hitting trigger of the robot or a tree: what enters it is hurt.
GameObject& Hitter(std::string name, Transform* parent, glm::vec3 at, float radius) {
    // A trigger reports what enters it without pushing it away, so a hit does not shove the form's
    // own body. The hitter is returned active, so each caller has to arrange for it to be off
    // between blows.
    GameObject& hitter = GameObject::Create(std::move(name), parent);
    hitter.transform().SetLocalPosition(at);
    auto& sphere = hitter.AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    hitter.AddComponent<PunchEffect>();
    return hitter;
}

// Each call adds another source, so an object can carry several: the dragon has three. Keep the
// returned reference, since a lookup by component type could not tell them apart.
AudioSource& Sound(GameObject& on, std::string clip, float length) {
    auto& source = on.AddComponent<AudioSource>();
    source.clip = AudioClip::Make(std::move(clip), length);
    return source;
}

GameObject& Robot(UIManager& ui) {
    GameObject& robot = FormRoot("Robot");
    Transform* at = &robot.transform();
    // The names of these solids matter: Skins finds Body, Head, LeftArm and RightArm by name and
    // uses the results without a null check, so a renamed part would crash there.
    SceneKit::Solid("Body", at, Shape::Cube, {0, 1.5f, 0}, {1.2f, 1.4f, 0.7f}, kSteel);
    SceneKit::Solid("Head", at, Shape::Sphere, {0, 2.55f, 0}, glm::vec3(0.6f), kSteel);
    SceneKit::Solid("Visor", at, Shape::Cube, {0, 2.6f, 0.28f}, {0.45f, 0.12f, 0.1f}, kGlass);
    SceneKit::Solid("LeftArm", at, Shape::Capsule, {-0.85f, 1.5f, 0}, {0.35f, 0.7f, 0.35f}, kSteel);
    SceneKit::Solid("RightArm", at, Shape::Capsule, {0.85f, 1.5f, 0}, {0.35f, 0.7f, 0.35f}, kSteel);
    SceneKit::Solid("LeftLeg", at, Shape::Capsule, {-0.3f, 0.45f, 0}, {0.4f, 0.45f, 0.4f}, kDark);
    SceneKit::Solid("RightLeg", at, Shape::Capsule, {0.3f, 0.45f, 0}, {0.4f, 0.45f, 0.4f}, kDark);
    // The robot's shoulder launchers: the level UI switches their homing.
    for (const char* side : {"Left", "Right"}) {
        // The first letter picks the shoulder: "Left" gives x = -0.55 and the name
        // MissileLauncherLeft, "Right" gives 0.55.
        const float x = side[0] == 'L' ? -0.55f : 0.55f;
        GameObject& launcher = SceneKit::Solid(std::string("MissileLauncher") + side, at,
                                               Shape::Cylinder, {x, 2.3f, -0.1f},
                                               {0.25f, 0.3f, 0.25f}, kDark);
        launcher.AddComponent<HomingLauncher>();
        // The UI's list gets the left launcher first, then the right one.
        ui.missile.push_back(&launcher);
    }
    Walker(robot, 90.f, 0.6f, 2.9f, 7.f);
    Stats(robot, 7.f, 3.5f);

    auto& anim = robot.AddComponent<Animator>();
    anim.controller = RobotAnimatorController();
    auto& powers = robot.AddComponent<PlayerEffectControl>();
    powers.anim = &anim;
    powers.spinParticle = &Effect("SpinParticle", at, Shape::Sphere, {0, 1.4f, 0}, glm::vec3(3.f),
                                  glm::vec4(0.6f, 0.8f, 1.f, 0.4f));
    // The flying hit strikes with the fist that flies with its particles.
    powers.flyParticle = &Effect("FlyParticle", at, Shape::Sphere, {0, 1.5f, 1.f}, glm::vec3(1.2f),
                                 glm::vec4(1.f, 0.9f, 0.3f, 0.6f));
    // As a child of the particles, which start inactive, the fist needs no switch of its own: it
    // can strike only while they are shown.
    Hitter("FlyFist", &powers.flyParticle->transform(), {0, 0, 0}, 1.5f);
    GameObject& spin = Hitter("SpinCollider", at, {0, 1.4f, 0}, 2.5f);
    // This trigger hangs on the robot itself and not on the spin particles, so it has to be
    // switched off here and is given to the powers separately.
    spin.SetActive(false);
    powers.spinCollider = &spin;
    powers.stomp_effect = &Effect("StompEffect", at, Shape::Cylinder, {0, 0.1f, 0}, {12.f, 0.1f, 12.f},
                                  glm::vec4(0.9f, 0.6f, 0.2f, 0.5f));
    powers.flamethrower = &Effect("Flamethrower", at, Shape::Cylinder, {0, 1.6f, 2.5f},
                                  {0.6f, 2.f, 0.6f}, kFlame);
    // The quarter turn about x lays the cylinder's long axis along z, so the flame points ahead of
    // the robot instead of up.
    powers.flamethrower->transform().SetLocalEulerAngles({90, 0, 0});
    powers.flyhitSound = &Sound(robot, "robot_flyhit", 1.f);
    powers.spinSound = &Sound(robot, "robot_spin", 1.f);

    auto& aura = robot.AddComponent<OnEnablerobottransform>();
    aura.auratest = &Effect("Aura", at, Shape::Sphere, {0, 1.4f, 0}, {2.2f, 3.2f, 2.2f},
                            glm::vec4(0.3f, 0.7f, 1.f, 0.2f));
    WearModel(robot, BuildRobotModel(at, 0));
    return robot;
}

// The dragon moves in two ways with one rigidbody: on foot through the walker's components and in
// the air through the helicopter controller. DragonFlyController is given both sets. The dragon
// starts on foot, with the flight parts disabled.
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
    Walker(dragon, 300.f, 1.2f, 3.2f, 8.f);
    Stats(dragon, 11.f, 5.5f);
    // Flying needs a wider view than walking, 16 back and 7 up against 11 and 5.5, so it has its
    // own child to carry the figures. BuildPlayerForms finds it by this name for the flying
    // camera.
    GameObject& flyView = GameObject::Create("FlyView", at);
    Stats(flyView, 16.f, 7.f);

    auto& anim = dragon.AddComponent<Animator>();
    anim.controller = DragonAnimatorController();
    auto& panel = dragon.AddComponent<ControlPanel>();
    panel.SetEnabled(false);
    auto& flight = dragon.AddComponent<HelicopterController>();
    // This is the body Walker added, so Walker has to run before the flight is wired.
    flight.HelicopterModel = dragon.GetComponent<Rigidbody>();
    flight.controlPanel = &panel;
    // Lift of 20 m/s^2 at the ground with the climb button held.
    flight._engineForce = 0.4f;
    // Left enabled, the flight would act on the same rigidbody the walking controller is moving.
    flight.SetEnabled(false);

    GameObject& mouth = GameObject::Create("FireMouth", at);
    mouth.transform().SetLocalPosition({0, 2.3f, 3.1f});
    auto& fire = mouth.AddComponent<FireEmitter>();
    // The flame hangs from the mouth, so its place is counted from there: 6 ahead of a mouth at
    // 3.1 puts its middle 9.1 in front of the dragon's root.
    fire.flame = &Effect("FireBreath", &mouth.transform(), Shape::Cylinder, {0, 0, 6.f},
                         {1.5f, 6.f, 1.5f}, kFlame);
    fire.flame->transform().SetLocalEulerAngles({90, 0, 0});

    auto& attack = dragon.AddComponent<DragonAttack>();
    attack.atk5lightning = &Effect("Lightning", at, Shape::Cylinder, {0, 6.f, 6.f}, {0.4f, 6.f, 0.4f},
                                   glm::vec4(0.8f, 0.85f, 1.f, 0.8f));
    attack.trail = &Effect("Trail", at, Shape::Cube, {0, 0.2f, -4.f}, {2.f, 0.2f, 8.f},
                           glm::vec4(1.f, 0.4f, 0.1f, 0.6f));

    auto& control = dragon.AddComponent<DragonFlyController>();
    control.dragonanim = &anim;
    control.dragonrigidbody = dragon.GetComponent<Rigidbody>();
    // The joystick input and the character controller also come from Walker; both would be null if
    // it had not run yet.
    control.vinput = dragon.GetComponent<ThirdPersonUserControl>();
    control.vcontroller = dragon.GetComponent<ThirdPersonCharacter>();
    control.helicontroller = &flight;
    control.helicontrolpanel = &panel;
    control.fire = &fire;
    // Each source is made first and its clip is then read back into the matching field, so the two
    // name the same sound. The same pattern serves the step, the roar and the wing beat.
    control.walksource = &Sound(dragon, "dragon_step", 0.4f);
    control.walksound = control.walksource->clip;
    control.dragonsource = &Sound(dragon, "dragon_roar", 2.f);
    control.dragonroar = control.dragonsource->clip;
    control.dragonflysource = &Sound(dragon, "dragon_wing", 0.6f);
    control.dragonfly = control.dragonflysource->clip;
    // The two controllers refer to each other. The flight is made first, so its link back has to
    // wait until the dragon's controller exists.
    flight.dragonfly = &control;
    WearModel(dragon, BuildDragonModel(at));
    return dragon;
}

// The number counts from 1 and gives the object's name, while the model index counts from 0:
// Tree_3 wears model 2.
GameObject& Tree(int number, glm::vec4 leaves) {
    GameObject& tree = FormRoot("Tree_" + std::to_string(number));
    Transform* at = &tree.transform();
    // Children 5 and 6 are the points enemies aim at (Tree_1 is aimed at by child 6,
    // the others by child 5).
    SceneKit::Solid("Trunk", at, Shape::Cylinder, {0, 1.4f, 0}, {0.7f, 1.4f, 0.7f},
                    glm::vec4(0.4f, 0.25f, 0.1f, 1.f));
    SceneKit::Solid("Crown", at, Shape::Sphere, {0, 3.5f, 0}, glm::vec3(2.6f), leaves);
    GameObject& shield = Effect("LeavesShield", at, Shape::Sphere, {0, 2.f, 0}, glm::vec3(4.5f),
                                glm::vec4(0.3f, 0.8f, 0.2f, 0.35f));
    GameObject& leafPower = Hitter("LeafPower", at, {0, 2.f, 0}, 3.f);
    GameObject& leafEffect = Effect("LeavesEffect", at, Shape::Sphere, {0, 2.f, 0}, glm::vec3(6.f),
                                    glm::vec4(0.5f, 0.9f, 0.2f, 0.3f));
    // Child order is what makes these numbers 5 and 6: trunk 0, crown 1, shield 2, leaf power 3,
    // leaf effect 4, then the two points. A part added or removed above them would shift what
    // enemies aim at; new parts belong after them.
    AimPoint(at, 2.f);
    AimPoint(at, 2.f);
    Walker(tree, 120.f, 0.8f, 4.f, 5.f);
    Stats(tree, 11.f, 5.f);

    auto& anim = tree.AddComponent<Animator>();
    anim.controller = TreeAnimatorController();
    auto& effect = tree.AddComponent<TreeEffect>();
    effect.anim = &anim;
    effect.tree = &Sound(tree, "tree_step", 0.3f);
    effect.treewalk = {AudioClip::Make("tree_step_left", 0.3f), AudioClip::Make("tree_step_right", 0.3f)};
    effect.leavesshield = &shield;
    auto& damage = tree.AddComponent<TreeDamage>();
    damage.coll = leafPower.GetComponent<SphereCollider>();
    // Only the collider is switched off, while its object stays active, so the leaf power hurts
    // nothing until the collider is enabled through TreeDamage's reference.
    damage.coll->SetEnabled(false);
    damage.leavesEffect = &leafEffect;
    // The model is built after the aim points so that whatever it adds under the root comes behind
    // them and leaves their indices alone.
    WearModel(tree, BuildTreeModel(at, number - 1));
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
    // The second value is the state's length, so Forward and Reverse each carry the 3 s; a change
    // of the transformation's duration has to be made in both.
    layer.states = {{"Idle", 1.f, true, 1.f, {}},
                    {"Forward", 3.f, false, 1.f, {}},
                    {"Reverse", 3.f, false, 1.f, {}}};
    using Mode = AnimatorCondition::Mode;
    // Each change starts on its own trigger. The two ways back to Idle have no condition, so no
    // further trigger is needed for the model to come to rest.
    layer.transitions = {{"", "Forward", {{"Fwd", Mode::If, 0.f}}},
                         {"", "Reverse", {{"Rev", Mode::If, 0.f}}},
                         {"Forward", "Idle", {}, true, 1.f},
                         {"Reverse", "Idle", {}, true, 1.f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

// Returned hidden, since it stands in for a form only during a change. Its camera can still be
// aimed at it, because the transform exists whether or not the object is active.
GameObject& TransformationModel() {
    GameObject& model = GameObject::Create("RobotTransform");
    Transform* at = &model.transform();
    SceneKit::Solid("Core", at, Shape::Sphere, {0, 1.5f, 0}, glm::vec3(1.6f),
                    glm::vec4(0.85f, 0.85f, 0.95f, 1.f));
    SceneKit::Solid("Shell", at, Shape::Cube, {0, 1.2f, 0}, {2.2f, 0.6f, 2.8f}, kSteel);
    model.AddComponent<Animator>().controller = TransformationController();
    WearModel(model, BuildTransformationModel(at));
    model.SetActive(false);
    return model;
}

// The follow cameras frame a form by its middle, stop short of walls and see
// through the enemies that come between.
CameraSmoothFollow& Framing(GameObject& camera, Transform* target, float focusHeight) {
    // Sets what the follow cameras have in common and returns the component, so a caller can
    // override single values afterwards. It adds a component on each call, so it should run once
    // per camera.
    auto& follow = camera.AddComponent<CameraSmoothFollow>();
    follow.target = target;
    follow.focusHeight = focusHeight;
    follow.wallMargin = 0.3f;
    follow.takeOverView = true;
    follow.liftOverScenery = true;
    follow.maxLookLag = 10.f;
    follow.keepWholeInView = true;
    // The field is a mask with one bit per layer, not a layer number: a layer numbered 8, for
    // example, would give 256.
    follow.fadeLayers = 1u << enemy_prefabs::kEnemyLayer;
    return follow;
}

// With a null target the camera gets no follow component, and the caller adds one through Framing.
// That is the way to follow something other than a form's root or to use another focus height than
// 1.4.
GameObject& FollowCamera(std::string name, GameObject* target, bool shown, Transform* parent = nullptr) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    // A starting pose behind and above the world's origin, looking at a point 1.5 above the ground
    // there, so the camera has a sensible view before any following moves it.
    object.transform().SetPosition({0.f, 9.f, -16.f});
    object.transform().LookAt(glm::vec3(0.f, 1.5f, 0.f));
    object.AddComponent<Camera>();
    if (target) Framing(object, &target->transform(), 1.4f);
    // This sets only the camera's own switch; under an inactive parent a camera passed as shown
    // still stays dark until the parent is activated.
    object.SetActive(shown);
    return object;
}

// The transformation's camera: a little further back and slower than a form's, so the
// change is seen whole as the view swings in from where the form's camera was.
void TransformationCamera(GameManager& manager) {
    // The null target keeps FollowCamera from adding a follow component, so the one made by
    // Framing on the next line is the only one. The transformation model must already be in the
    // manager.
    GameObject& object = FollowCamera("TransformCamera", nullptr, false);
    CameraSmoothFollow& follow = Framing(object, &manager.robotTransform->transform(), 1.5f);
    follow.distance = 8.f;
    follow.height = 4.f;
    follow.damping = 2.5f;
    follow.rotationDamping = 5.f;
    // The changing form is framed by its middle, whatever shape it takes.
    follow.lookAtMiddle = true;
    // Half of the 10 that Framing sets.
    follow.maxLookLag = 5.f;
    manager.transformCamera = &object;
}

// The robots' colours, one per skin: robot body, dragon body, dragon wings, bus.
struct Skin {
    glm::vec4 robot, dragonBody, dragonWing, bus;
};
// The first entry repeats the greens that Dragon() gives the body and wings, so the first skin
// leaves those solids as they were built. Change one and the other has to follow.
constexpr Skin kSkins[] = {
    {{0.55f, 0.58f, 0.62f, 1.f}, {0.2f, 0.55f, 0.25f, 1.f}, {0.1f, 0.35f, 0.15f, 1.f}, {0.95f, 0.75f, 0.1f, 1.f}},
    {{0.2f, 0.35f, 0.8f, 1.f}, {0.2f, 0.3f, 0.7f, 1.f}, {0.1f, 0.15f, 0.45f, 1.f}, {0.2f, 0.4f, 0.9f, 1.f}},
    {{0.85f, 0.2f, 0.15f, 1.f}, {0.7f, 0.2f, 0.15f, 1.f}, {0.45f, 0.1f, 0.1f, 1.f}, {0.85f, 0.2f, 0.2f, 1.f}},
    {{0.2f, 0.2f, 0.22f, 1.f}, {0.25f, 0.25f, 0.28f, 1.f}, {0.1f, 0.1f, 0.12f, 1.f}, {0.3f, 0.3f, 0.32f, 1.f}},
};

// Needs the robot, dragon and bus in the manager. The simple solids are required and used
// unchecked, while the parts under Model are optional and taken only when found.
void Skins(GameManager& manager) {
    auto& skins = manager.RobotPlayer->AddComponent<TransformationTextures>();
    Transform& dragon = manager.dragonplayer->transform();
    skins.DragonBody = &dragon.Find("Body")->gameObject();
    skins.DragonWing = &dragon.Find("Wings")->gameObject();
    for (const char* part : {"Body", "Head", "LeftArm", "RightArm"})
        skins.RobotBody.push_back(&manager.RobotPlayer->transform().Find(part)->gameObject());
    skins.BusBody.push_back(&manager.busPlayer->transform().Find("Body")->gameObject());
    // The models the forms wear take the skins too.
    if (Transform* body = dragon.Find("Model/Body")) skins.DragonBody = &body->gameObject();
    // The robot's and the bus's parts are added to their lists, so solids and model are both
    // recoloured: up to 4 + 6 = 10 parts for the robot. The dragon has single fields, so its
    // model's body replaces the solid one.
    for (const char* part : {"Model/Body", "Model/Head/Helmet", "Model/LeftArm/UpperArm",
                             "Model/RightArm/UpperArm", "Model/LeftLeg/Thigh", "Model/RightLeg/Thigh"})
        if (Transform* t = manager.RobotPlayer->transform().Find(part))
            skins.RobotBody.push_back(&t->gameObject());
    if (Transform* t = manager.busPlayer->transform().Find("Model/Body"))
        skins.BusBody.push_back(&t->gameObject());
    // The four lists are filled together, so one index picks a whole skin: index 2 is the red
    // robot, dragon and bus. The two empty values leave the other members of each entry at their
    // defaults.
    for (const Skin& skin : kSkins) {
        skins._RobotMaterial.push_back({skin.robot, {}, {}});
        skins._Robottexture1.push_back({skin.dragonBody, {}, {}});
        skins._Robottexture2.push_back({skin.dragonWing, {}, {}});
        skins._BusMaterial.push_back({skin.bus, {}, {}});
    }
}

// The forms hurt enemy robots through their health component and traffic cars (and
// whatever else carries one) through the weapon-hit receiver.
void WireEnemyDamage() {
    // The result tells the caller whether the target carried the component at all, not whether it
    // was destroyed. Neither function captures anything, so both stay valid after the builder has
    // returned and can be set again each time the scene is built.
    EnemyDamage::Wire(
        [](GameObject& target, float damage) {
            auto* enemy = target.GetComponent<EnemyFireGroundedRobot>();
            if (!enemy) return false;
            enemy->ReduceEnemyHealth(damage);
            return true;
        },
        [](GameObject& target, int damage) {
            auto* receiver = target.GetComponent<DamageManager>();
            if (!receiver) return false;
            receiver->ApplyDamage(damage);
            return true;
        });
}

// Leaf pickups along the streets; each grants the chosen tree its leaf power.
}  // namespace
}  // namespace forms

void BuildPlayerForms(GameManager& manager, UIManager& ui) {
    using namespace forms;
    WireEnemyDamage();
    manager.RobotPlayer = &Robot(ui);

    // The vehicles share this camera, and BuildVehicles takes a reference to its component, so it
    // has to exist before they do.
    GameObject& torvo = GameObject::Create("TorvoCamera");
    torvo.AddComponent<Camera>().fieldOfView = 55.f;
    auto& vehicleCamera = torvo.AddComponent<VehicleCamera>();
    vehicleCamera.fadeLayers = 1u << enemy_prefabs::kEnemyLayer;
    torvo.SetActive(false);
    manager.torvo_Camera = &torvo;
    // The skins below need the bus in the manager with a child called Body, so the vehicles must
    // be built before Skins is called.
    BuildVehicles(manager, vehicleCamera);
    BuildFormWeapons(manager);

    manager.dragonplayer = &Dragon();
    const glm::vec4 leaves[] = {{0.2f, 0.6f, 0.2f, 1.f},  {0.35f, 0.7f, 0.15f, 1.f},
                                {0.1f, 0.45f, 0.2f, 1.f}, {0.8f, 0.45f, 0.1f, 1.f},
                                {0.85f, 0.4f, 0.6f, 1.f}, {0.55f, 0.75f, 0.7f, 1.f}};
    // Position i in the list holds Tree_(i+1), so a saved index of 2 means Tree_3. The count of
    // six is repeated in the colour table, in this loop and in the range check on the saved
    // choice.
    for (int i = 0; i < 6; ++i) manager.treePlayer.push_back(&Tree(i + 1, leaves[i]));
    manager.robotTransform = &TransformationModel();
    Skins(manager);

    // Of the cameras made in this function this is the only one active at the start, which makes
    // the robot's view the first one.
    manager.robotCamera = &FollowCamera("RobotCamera", manager.RobotPlayer.Get(), true);
    // The tree form's camera follows the tree the player chose (the first one when
    // the saved choice names none).
    const int chosen = Engine::Current().store().GetInt("TreeIndex", 0);
    // Anything outside 0 to 5 falls back to the first tree: -1 and 6 both give Tree_1, while 5
    // gives Tree_6. The check also keeps a bad saved value from reading past the list.
    GameObject* tree = manager.treePlayer[chosen >= 0 && chosen < 6 ? chosen : 0].Get();
    manager.mainCamera = &FollowCamera("Main Camera", tree, false);
    // A tree stands twice a robot's height: framed by its middle too.
    manager.mainCamera->GetComponent<CameraSmoothFollow>()->focusHeight = 2.5f;

    GameObject& dragonCameras = GameObject::Create("DragonCamera");
    // The walking camera is on and the flying one off inside a parent that is off, so activating
    // the parent brings up the walking view without another switch.
    GameObject& walkCam = FollowCamera("DragonWalkCam", manager.dragonplayer.Get(), true, &dragonCameras.transform());
    GameObject& flyCam = FollowCamera("DragonFlyCam", nullptr, false, &dragonCameras.transform());
    // The flying camera follows the child that carries the wider figures, with no added focus
    // height.
    Framing(flyCam, manager.dragonplayer->transform().Find("FlyView"), 0.f);
    dragonCameras.SetActive(false);
    manager.dragonCamera = &dragonCameras;
    TransformationCamera(manager);
    // The dragon's controller was made before these cameras existed, so its two references to them
    // can only be filled in here.
    auto* control = manager.dragonplayer->GetComponent<DragonFlyController>();
    control->dragonwalkcam = &walkCam;
    control->dragonflycam = &flyCam;
}

}  // namespace rf
