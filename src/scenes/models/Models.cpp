/*
 * Builds the robots, vehicles and the dragon as trees of primitives, and restyles such trees
 * afterwards. A builder makes a root, hangs fixed parts straight on it and puts moving ones under
 * named joints, then returns the root so that a caller can add more, as the player and enemy
 * robots do to the shared humanoid. Walking limbs take their pace from the parent, or from the
 * model itself without one. Skin paint comes from one palette table, which is what lets
 * SetRobotSkin find painted parts later by comparing colours.
 */
#include "scenes/models/Models.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PartMotion.h"
#include "platform/render/RenderSettings.h"
#include "scenes/models/Effects.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

#include <algorithm>

namespace rf {
namespace {

using namespace modelkit;
using Shape = PrimitiveShape;

// An index outside 0..3 gives the first skin, so both -1 and 4 read kSkins[0] and the table is not
// read past its end.
glm::vec4 Skin(int skin) { return palette::kSkins[skin >= 0 && skin < 4 ? skin : 0]; }

// The four colours come first so that a short brace list can set them and leave scale and bulk at
// 1. Scale is put on the root and sizes everything beneath it, while bulk multiplies single widths
// and leaves the head and legs alone.
struct Humanoid {
    glm::vec4 armour, trim, joint, eye;
    float scale = 1.f;
    float bulk = 1.f;  // wider arms and body
};

// A walking robot: body, head, two arms and two legs on shoulder and hip joints
// that swing as the model walks.
GameObject& BuildHumanoid(Transform* parent, const Humanoid& h) {
    // The radius grows with both factors: a scale of 1.25 and a bulk of 1.3 give 0.9 * 1.25 * 1.3,
    // about 1.46.
    GameObject& model = Root(parent, 0.9f * h.scale * h.bulk);
    model.transform().SetLocalScale(glm::vec3(h.scale));
    Transform* at = &model.transform();
    // The limbs follow the movement of the object that carries the model. Without a parent the
    // root itself is used and not null, because a null pace would keep the limbs swinging while
    // the model stands still.
    Transform* pace = parent ? parent : at;
    Part("Pelvis", at, Shape::Cube, {0, 1.05f, 0}, {0.8f * h.bulk, 0.3f, 0.5f}, h.joint);
    Part("Body", at, Shape::Cube, {0, 1.65f, 0}, {1.1f * h.bulk, 0.95f, 0.65f}, h.armour);
    Part("Chest", at, Shape::Cube, {0, 1.8f, 0.3f}, {0.7f * h.bulk, 0.45f, 0.1f}, h.trim);
    Light("Core", at, Shape::Sphere, {0, 1.78f, 0.36f}, glm::vec3(0.2f), h.eye);
    GameObject& head = Joint("Head", at, {0, 2.2f, 0});
    Part("Helmet", &head.transform(), Shape::Cube, {0, 0.22f, 0}, {0.55f, 0.45f, 0.55f}, h.armour);
    Part("Crest", &head.transform(), Shape::Cube, {0, 0.48f, 0}, {0.12f, 0.12f, 0.5f}, h.trim);
    Light("Visor", &head.transform(), Shape::Cube, {0, 0.26f, 0.27f}, {0.42f, 0.1f, 0.06f}, h.eye);
    for (const char* side : {"Left", "Right"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        // The shoulder joint moves outwards with bulk, from 0.72 to 0.936 at 1.3, so the arm stays
        // beside the widened body.
        GameObject& arm = Joint(side[0] == 'L' ? "LeftArm" : "RightArm", at,
                                {s * 0.72f * h.bulk, 1.98f, 0});
        Part("Shoulder", &arm.transform(), Shape::Sphere, {0, 0, 0}, glm::vec3(0.42f * h.bulk),
             h.trim);
        // The arm's parts hang below the joint's origin, so turning the joint swings them about
        // the shoulder and not about their own middles.
        Part("UpperArm", &arm.transform(), Shape::Capsule, {0, -0.4f, 0},
             {0.28f * h.bulk, 0.3f, 0.28f * h.bulk}, h.armour);
        Part("Forearm", &arm.transform(), Shape::Capsule, {0, -0.85f, 0.05f},
             {0.3f * h.bulk, 0.28f, 0.3f * h.bulk}, h.joint);
        // Each arm shares its phase with the opposite leg: right arm and left leg have 0, left arm
        // and right leg 0.5. Arms and legs need the same frequency, 1.4, or they would drift out
        // of step.
        Swing(arm, {1, 0, 0}, 30.f, 1.4f, s > 0 ? 0.f : 0.5f, pace);
        // The hip is 1 above the ground and the foot's underside lies at 1 - 0.95 - 0.06 = -0.01,
        // so the sole just meets the ground. Changing the hip height means changing the leg parts
        // with it.
        GameObject& leg = Joint(side[0] == 'L' ? "LeftLeg" : "RightLeg", at, {s * 0.25f, 1.f, 0});
        Part("Thigh", &leg.transform(), Shape::Capsule, {0, -0.3f, 0}, {0.34f, 0.3f, 0.34f},
             h.armour);
        Part("Shin", &leg.transform(), Shape::Capsule, {0, -0.7f, 0}, {0.3f, 0.28f, 0.3f}, h.joint);
        Part("Foot", &leg.transform(), Shape::Cube, {0, -0.95f, 0.08f}, {0.32f, 0.12f, 0.5f},
             h.trim);
        Swing(leg, {1, 0, 0}, 35.f, 1.4f, s > 0 ? 0.5f : 0.f, pace);
    }
    return model;
}

}  // namespace

GameObject& BuildRobotModel(Transform* parent, int skin) {
    const glm::vec4 paint = Skin(skin);
    // The paint goes in as the armour colour unchanged, which SetRobotSkin relies on to recognise
    // it later.
    GameObject& model =
        BuildHumanoid(parent, {paint, palette::kWhite, palette::kJoint, palette::kPlayerLight});
    Transform* at = &model.transform();
    for (const char* side : {"Left", "Right"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        // The launchers hang from the root and not from the arms, so they keep still while the
        // arms swing below them.
        GameObject& pod = Joint(side[0] == 'L' ? "MissileLauncherLeft" : "MissileLauncherRight",
                                at, {s * 0.45f, 2.35f, -0.25f});
        Part("Pod", &pod.transform(), Shape::Cube, {0, 0, 0}, {0.3f, 0.3f, 0.55f}, palette::kSteel);
        Light("Tip", &pod.transform(), Shape::Cube, {0, 0, 0.28f}, {0.2f, 0.2f, 0.04f}, paint);
    }
    return model;
}

// Works by switching off renderers and changes no object or parent. If it is called again with a
// second model under the same form, the meshes of the first lie outside that model and are hidden
// as well.
void WearModel(GameObject& form, GameObject& model) {
    // A form's own flat shadow (one that turns with a car) stays instead of the blob.
    if (form.transform().Find("Shadow"))
        if (auto* blob = model.GetComponent<BlobShadow>()) blob->SetEnabled(false);
    // The search starts at the form, so it also returns the meshes of a model built under it;
    // these have to be told apart below or the new look would vanish with the old one.
    for (MeshRenderer* mesh : form.GetComponentsInChildren<MeshRenderer>(true)) {
        GameObject& part = mesh->gameObject();
        if (part.GetComponent<ParticleSystem>() || part.name == "Shadow") continue;
        bool inModel = false;
        // Climbs from the part to the top of the tree. Meeting the model's transform on the way,
        // the part's own included, means the part belongs to the model and stays visible.
        for (const Transform* t = &part.transform(); t; t = t->parent())
            if (t == &model.transform()) inModel = true;
        if (!inModel) mesh->SetEnabled(false);
    }
}

// Colours are compared exactly, so a part is repainted only while its colour equals an entry of
// the skin table. A part that has such a colour for another reason is repainted too, whereas the
// tank's blended paint is not taken straight from the table.
void SetRobotSkin(GameObject& root, int skin) {
    const glm::vec4 paint = Skin(skin);
    for (MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>(true))
        for (const glm::vec4& any : palette::kSkins)
            if (mesh->material().color == any) {
                mesh->SetColor(paint);
                // The mesh has its new paint now and could only match again, so the remaining
                // skins need no test.
                break;
            }
}

GameObject& BuildTransformationModel(Transform* parent) {
    // The root is created directly and not through Root, so this effect gets no blob shadow.
    GameObject& model = GameObject::Create("Model", parent);
    Transform* at = &model.transform();
    for (int i = 0; i < 3; ++i) {
        GameObject& ring = Joint(i == 0 ? "RingA" : i == 1 ? "RingB" : "RingC", at, {0, 1.5f, 0});
        // Each ring gets its own tilt: (0, 0), (60, 45) and (120, 90) degrees about X and Y.
        // Without it the three bands, equal in size and centre, would coincide.
        ring.transform().SetLocalEulerAngles({i * 60.f, i * 45.f, 0});
        GameObject& band = Light("Band", &ring.transform(), Shape::Cylinder, {0, 0, 0},
                                 {3.2f, 0.03f, 3.2f}, {0.5f, 0.9f, 1.f, 0.35f});
        (void)band;
        // The speeds are 220, 310 and 400 degrees per second, so the rings keep changing their
        // position to one another.
        Spin(ring, {0, 1, 0}, 220.f + 90.f * static_cast<float>(i));
    }
    Light("Glow", at, Shape::Sphere, {0, 1.5f, 0}, glm::vec3(2.2f), {0.6f, 0.95f, 1.f, 0.3f});
    GameObject& sparks = BuildEffect(at, "Swirl", EffectKind::Aura);
    sparks.transform().SetLocalPosition({0, 0.5f, 0});
    return model;
}

// The body is the measure for the rest: it reaches from 0.3 to 0.8 in height and to 2.15 at front
// and back, and the trim is placed against those faces.
GameObject& BuildSportsCarModel(Transform* parent, int skin) {
    const glm::vec4 paint = Skin(skin);
    GameObject& model = Root(parent, 1.6f);
    Transform* at = &model.transform();
    Part("Body", at, Shape::Cube, {0, 0.55f, 0}, {1.9f, 0.5f, 4.3f}, paint);
    Part("Nose", at, Shape::Cube, {0, 0.5f, 1.9f}, {1.8f, 0.35f, 0.8f}, paint)
        .transform()
        .SetLocalEulerAngles({8, 0, 0});
    Part("Cabin", at, Shape::Cube, {0, 0.98f, -0.35f}, {1.55f, 0.45f, 1.9f}, palette::kGlass);
    Part("Roof", at, Shape::Cube, {0, 1.22f, -0.45f}, {1.5f, 0.06f, 1.4f}, paint);
    Part("Spoiler", at, Shape::Cube, {0, 1.05f, -2.05f}, {1.8f, 0.08f, 0.35f}, palette::kJoint);
    // Lies on top of the body: the body ends at 0.55 + 0.25 = 0.8 and the stripe fills 0.80 to
    // 0.82.
    Part("Stripe", at, Shape::Cube, {0, 0.81f, 0.4f}, {0.35f, 0.02f, 3.3f}, palette::kWhite);
    for (float x : {-0.65f, 0.65f}) {
        // The lamp is centred at 2.16, just beyond the body's end at 2.15, so part of it stands
        // out from the bodywork; the taillight mirrors this at the back.
        Light("Headlight", at, Shape::Cube, {x, 0.6f, 2.16f}, {0.35f, 0.12f, 0.05f},
              {1.f, 1.f, 0.85f, 1.f});
        Light("Taillight", at, Shape::Cube, {x, 0.62f, -2.16f}, {0.35f, 0.1f, 0.05f},
              {1.f, 0.1f, 0.1f, 1.f});
    }
    // The axle height is half the tyre's diameter, 0.36 for 0.72, which puts the tyres on the
    // ground. The two values have to change together.
    Wheels(at, 0.95f, 0.36f, 1.35f, 0.72f, 0.3f);
    return model;
}

GameObject& BuildTankModel(Transform* parent, int skin) {
    // Averages the skin with a fixed green, so the four tanks still differ but look muted: a red
    // channel of 1 becomes (1 + 0.35) / 2 = 0.675.
    const glm::vec4 paint = glm::mix(Skin(skin), glm::vec4(0.35f, 0.42f, 0.25f, 1.f), 0.5f);
    GameObject& model = Root(parent, 2.4f);
    Transform* at = &model.transform();
    Part("Hull", at, Shape::Cube, {0, 0.85f, 0}, {2.6f, 0.7f, 4.6f}, paint);
    Part("Glacis", at, Shape::Cube, {0, 0.95f, 2.25f}, {2.5f, 0.4f, 0.6f}, paint)
        .transform()
        .SetLocalEulerAngles({-25, 0, 0});
    for (const char* side : {"TrackLeft", "TrackRight"}) {
        // The sixth letter tells the sides apart, as both names begin with the five letters of
        // "Track". Another prefix would need another index.
        const float x = side[5] == 'L' ? -1.45f : 1.45f;
        GameObject& track = Part(side, at, Shape::Cube, {x, 0.5f, 0}, {0.6f, 0.9f, 4.8f},
                                 palette::kTyre);
        SetPattern(track, TexturePattern::Stripes, {0.3f, 0.3f, 0.32f, 1.f}, {3.f, 1.f});
    }
    GameObject& turret = Joint("Turret", at, {0, 1.3f, -0.2f});
    Part("Dome", &turret.transform(), Shape::Cube, {0, 0.25f, 0}, {1.8f, 0.55f, 2.f}, paint);
    Part("Hatch", &turret.transform(), Shape::Cylinder, {0.4f, 0.58f, -0.3f}, {0.5f, 0.06f, 0.5f},
         palette::kJoint);
    // Hangs under the turret and so turns with it, while its own pitch stays separate. The joint
    // sits at z = 1, the front face of the two-unit-long dome, so the barrel tilts from there.
    GameObject& barrel = Joint("Barrel", &turret.transform(), {0, 0.25f, 1.f});
    // The quarter turn about X lays the cylinder along Z. It is set on the tube and not on the
    // joint, so that the joint's own angles stay free for aiming.
    Part("Tube", &barrel.transform(), Shape::Cylinder, {0, 0, 1.3f}, {0.22f, 1.3f, 0.22f},
         palette::kJoint)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    Part("Muzzle", &barrel.transform(), Shape::Cylinder, {0, 0, 2.6f}, {0.32f, 0.15f, 0.32f},
         palette::kJoint)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    return model;
}

GameObject& BuildHelicopterModel(Transform* parent, int skin) {
    const glm::vec4 paint = Skin(skin);
    GameObject& model = Root(parent, 2.f);
    Transform* at = &model.transform();
    Part("Cabin", at, Shape::Sphere, {0, 1.5f, 0.4f}, {2.f, 1.8f, 3.2f}, paint);
    Part("Canopy", at, Shape::Sphere, {0, 1.7f, 1.3f}, {1.5f, 1.2f, 1.5f}, palette::kGlass);
    // Turned to lie along Z, so the 1.8 in its scale is a measure of length and not of height.
    Part("TailBoom", at, Shape::Cylinder, {0, 1.8f, -2.6f}, {0.4f, 1.8f, 0.4f}, paint)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    Part("Fin", at, Shape::Cube, {0, 2.3f, -4.3f}, {0.1f, 1.f, 0.7f}, paint);
    for (float x : {-0.8f, 0.8f})
        Part("Skid", at, Shape::Cube, {x, 0.1f, 0.3f}, {0.12f, 0.12f, 3.f}, palette::kJoint);
    Part("Mast", at, Shape::Cylinder, {0, 2.5f, 0.3f}, {0.2f, 0.2f, 0.2f}, palette::kJoint);
    GameObject& rotor = Joint("MainRotor", at, {0, 2.75f, 0.3f});
    // Each blade is one bar through the hub, reaching 4.25 to both sides. Four bars at 0, 45, 90
    // and 135 degrees therefore show eight arms, and a step of 90 would lay bars on top of each
    // other.
    for (int blade = 0; blade < 4; ++blade)
        Part("Blade", &rotor.transform(), Shape::Cube, {0, 0, 0}, {0.35f, 0.04f, 8.5f},
             palette::kJoint)
            .transform()
            .SetLocalEulerAngles({0, blade * 45.f, 0});
    Spin(rotor, {0, 1, 0}, 900.f);
    // Set 0.3 to the side so that the rotor clears the fin, which is only 0.1 thick. The bars are
    // thin along X because that is the axis they spin about.
    GameObject& tail = Joint("TailRotor", at, {0.3f, 2.3f, -4.4f});
    for (int blade = 0; blade < 2; ++blade)
        Part("Blade", &tail.transform(), Shape::Cube, {0, 0, 0}, {0.04f, 1.6f, 0.2f},
             palette::kJoint)
            .transform()
            .SetLocalEulerAngles({blade * 90.f, 0, 0});
    Spin(tail, {1, 0, 0}, 1400.f);
    return model;
}

GameObject& BuildJetModel(Transform* parent, int skin) {
    const glm::vec4 paint = Skin(skin);
    GameObject& model = Root(parent, 2.5f);
    Transform* at = &model.transform();
    Part("Fuselage", at, Shape::Capsule, {0, 1.2f, 0}, {1.1f, 3.2f, 1.1f}, palette::kSteel)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    Part("Nose", at, Shape::Sphere, {0, 1.2f, 3.4f}, {0.7f, 0.7f, 1.6f}, paint);
    Part("Cockpit", at, Shape::Sphere, {0, 1.75f, 1.6f}, {0.7f, 0.6f, 1.6f}, palette::kGlass);
    Part("Wing", at, Shape::Cube, {0, 1.1f, -0.4f}, {7.f, 0.12f, 2.2f}, paint);
    for (const char* side : {"LeftFlap", "RightFlap"}) {
        const float x = side[0] == 'L' ? -2.4f : 2.4f;
        // The hinge is on the wing's rear edge, at -0.4 - 1.1 = -1.5. The panel is 0.5 deep and
        // centred 0.25 behind it, so it begins at the hinge and tilts about its front edge.
        GameObject& flap = Joint(side, at, {x, 1.1f, -1.5f});
        Part("Flap", &flap.transform(), Shape::Cube, {0, 0, -0.25f}, {2.f, 0.08f, 0.5f},
             palette::kSteel);
    }
    Part("Tailplane", at, Shape::Cube, {0, 1.3f, -2.9f}, {3.f, 0.1f, 1.f}, paint);
    Part("Fin", at, Shape::Cube, {0, 2.1f, -2.9f}, {0.12f, 1.5f, 1.2f}, paint);
    GameObject& exhaust = BuildEffect(at, "Exhaust", EffectKind::Trail);
    exhaust.transform().SetLocalPosition({0, 1.2f, -3.4f});
    return model;
}

// The robot's number chooses the form and is passed on as the skin, so the vehicle keeps the
// robot's paint. Any other number, such as 7, gives the sports car, and Skin then falls back to
// the first paint.
GameObject& BuildCarFormModel(Transform* parent, int robot) {
    switch (robot) {
        case 1:
            return BuildTankModel(parent, robot);
        case 2:
            return BuildHelicopterModel(parent, robot);
        case 3:
            return BuildJetModel(parent, robot);
        default:
            return BuildSportsCarModel(parent, robot);
    }
}

GameObject& BuildBusModel(Transform* parent) {
    GameObject& model = Root(parent, 3.f);
    Transform* at = &model.transform();
    const glm::vec4 yellow{0.97f, 0.76f, 0.1f, 1.f};
    Part("Body", at, Shape::Cube, {0, 1.75f, 0}, {2.6f, 2.6f, 9.f}, yellow);
    // The box is 2.64 wide against the body's 2.6, so the glass stands out by 0.02 on each side;
    // at the same width or less it would be lost in the body.
    GameObject& windows =
        Part("Windows", at, Shape::Cube, {0, 2.35f, -0.3f}, {2.64f, 0.9f, 7.6f}, palette::kGlass);
    // The stripes take the body's own yellow, so they read as pillars between the panes.
    SetPattern(windows, TexturePattern::Stripes, yellow, {1.f, 1.f});
    Part("Windscreen", at, Shape::Cube, {0, 2.2f, 4.51f}, {2.3f, 1.2f, 0.04f}, palette::kGlass);
    Part("Bumper", at, Shape::Cube, {0, 0.55f, 4.55f}, {2.5f, 0.3f, 0.15f}, palette::kJoint);
    // Larger than the body by 0.02 in width and length, so the band shows 0.01 proud on all four
    // sides.
    Part("Stripe", at, Shape::Cube, {0, 1.3f, 0}, {2.62f, 0.15f, 9.02f}, palette::kJoint);
    for (float x : {-0.9f, 0.9f})
        Light("Headlight", at, Shape::Cube, {x, 0.9f, 4.52f}, {0.4f, 0.2f, 0.04f},
              {1.f, 1.f, 0.85f, 1.f});
    Wheels(at, 1.2f, 0.5f, 3.f, 1.f, 0.4f);
    return model;
}

GameObject& BuildDragonModel(Transform* parent) {
    GameObject& model = Root(parent, 2.5f);
    Transform* at = &model.transform();
    Transform* pace = parent ? parent : at;
    const glm::vec4 scales{0.55f, 0.12f, 0.45f, 1.f};
    const glm::vec4 belly{0.95f, 0.75f, 0.35f, 1.f};
    const glm::vec4 membrane{0.75f, 0.2f, 0.3f, 1.f};
    Part("Body", at, Shape::Capsule, {0, 1.8f, 0}, {1.7f, 1.6f, 1.7f}, scales)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    Part("Belly", at, Shape::Capsule, {0, 1.45f, 0.1f}, {1.3f, 1.3f, 1.2f}, belly)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    // The neck is pitched by -35 degrees and the head by 35, which cancel out, so the head looks
    // level. The head's offset of 1.5 runs along the tilted neck, so a change to one angle needs
    // the opposite change to the other.
    GameObject& neck = Joint("Neck", at, {0, 2.2f, 1.5f});
    neck.transform().SetLocalEulerAngles({-35, 0, 0});
    Part("NeckScales", &neck.transform(), Shape::Capsule, {0, 0, 0.7f}, {0.7f, 0.8f, 0.7f}, scales)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    GameObject& head = Joint("Head", &neck.transform(), {0, 0, 1.5f});
    head.transform().SetLocalEulerAngles({35, 0, 0});
    Part("Skull", &head.transform(), Shape::Cube, {0, 0.1f, 0.3f}, {0.8f, 0.6f, 1.1f}, scales);
    for (float x : {-0.25f, 0.25f}) {
        Part("Horn", &head.transform(), Shape::Capsule, {x, 0.5f, -0.1f}, {0.12f, 0.3f, 0.12f},
             palette::kWhite)
            .transform()
            .SetLocalEulerAngles({-40, 0, 0});
        Light("Eye", &head.transform(), Shape::Sphere, {x * 1.3f, 0.25f, 0.7f}, glm::vec3(0.16f),
              {1.f, 0.85f, 0.1f, 1.f});
    }
    // The jawbone is 0.9 long and centred 0.45 ahead of this joint, so it begins at the hinge and
    // opens from the back.
    GameObject& jaw = Joint("Jaw", &head.transform(), {0, -0.15f, 0.1f});
    Part("Jawbone", &jaw.transform(), Shape::Cube, {0, -0.1f, 0.45f}, {0.7f, 0.2f, 0.9f}, belly);
    // Hangs on the head and not on the jaw, so opening the mouth does not tilt the flame. Its
    // place at 0.95 is 0.1 in front of the skull, which ends at 0.3 + 0.55 = 0.85.
    GameObject& breath = BuildEffect(&head.transform(), "Breath", EffectKind::DragonBreath,
                                     false);
    breath.transform().SetLocalPosition({0, 0, 0.95f});
    for (const char* side : {"LeftWing", "RightWing"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        GameObject& wing = Joint(side, at, {s * 0.7f, 2.4f, 0.3f});
        Part("Bone", &wing.transform(), Shape::Capsule, {s * 1.6f, 0.3f, 0}, {0.2f, 1.7f, 0.2f},
             scales)
            .transform()
            .SetLocalEulerAngles({0, 0, s * -75.f});
        Part("Membrane", &wing.transform(), Shape::Cube, {s * 1.7f, 0.1f, -0.7f},
             {3.2f, 0.06f, 1.8f}, membrane)
            .transform()
            .SetLocalEulerAngles({0, s * 12.f, s * 8.f});
        // The sign of the amplitude mirrors the beat, -28 on the left and 28 on the right with
        // equal phase, so both wings rise and fall together. No pace is given, so they beat even
        // when the dragon stays in place.
        Swing(wing, {0, 0, 1}, 28.f * s, 1.1f, 0.f);
    }
    for (const char* side : {"LeftLeg", "RightLeg"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        GameObject& leg = Joint(side, at, {s * 0.65f, 1.3f, -0.2f});
        Part("Thigh", &leg.transform(), Shape::Capsule, {0, -0.45f, 0}, {0.5f, 0.5f, 0.5f}, scales);
        Part("Claw", &leg.transform(), Shape::Cube, {0, -1.15f, 0.25f}, {0.5f, 0.2f, 0.7f}, belly);
        Swing(leg, {1, 0, 0}, 30.f, 1.2f, s > 0 ? 0.5f : 0.f, pace);
    }
    GameObject& tail = Joint("Tail", at, {0, 1.7f, -1.4f});
    // Both values run on through the loop: sizes are 0.8, 0.62, 0.49 and 0.38 at z = 0, -0.64,
    // -1.14 and -1.53. Each step back is 0.8 of the current size, which makes the segments shrink
    // and crowd together towards the tip.
    float z = 0.f, size = 0.8f;
    for (int i = 0; i < 4; ++i) {
        Part("Segment", &tail.transform(), Shape::Sphere, {0, -0.15f * i, z}, glm::vec3(size),
             scales);
        z -= size * 0.8f;
        size *= 0.78f;
    }
    // Uses the z left by the loop, about -1.83, and a drop of 0.6, which is the next step of 0.15
    // * 4, so the spade continues the line of the segments.
    Part("Spade", &tail.transform(), Shape::Cube, {0, -0.6f, z}, {0.6f, 0.08f, 0.5f}, membrane);
    Swing(tail, {0, 1, 0}, 12.f, 0.5f, 0.f);
    return model;
}

// A kind other than 1 or 2 keeps the defaults and gives the plain soldier. The heavy changes only
// its proportions, while the scout is smaller and also swaps armour and trim colours.
GameObject& BuildEnemyRobotModel(Transform* parent, int kind) {
    Humanoid h{palette::kEnemyArmour, palette::kEnemyPaint, palette::kJoint, palette::kEnemyEye};
    if (kind == 1) {  // heavy: bigger, bulkier
        h.scale = 1.25f;
        h.bulk = 1.3f;
    } else if (kind == 2) {  // scout: small and quick, red armour with dark trim
        h.scale = 0.85f;
        h.armour = palette::kEnemyPaint;
        h.trim = palette::kEnemyArmour;
    }
    GameObject& model = BuildHumanoid(parent, h);
    // Looks among the root's direct children for the arm joint that BuildHumanoid names
    // "RightArm". Renaming that joint or nesting it deeper would leave this null and the gun
    // without its arm.
    Transform* hand = nullptr;
    for (Transform* child : model.transform().children())
        if (child->gameObject().name == "RightArm") hand = child;
    // As a child of the arm joint, the gun swings with the arm.
    GameObject& gun = Joint("Gun", hand, {0, -0.95f, 0.35f});
    Part("Barrel", &gun.transform(), Shape::Cylinder, {0, 0, 0.3f}, {0.18f, 0.4f, 0.18f},
         palette::kJoint)
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
    Light("Muzzle", &gun.transform(), Shape::Sphere, {0, 0, 0.72f}, glm::vec3(0.1f),
          palette::kEnemyEye);
    // The distance is 0.66 times the bulk, 0.858 for the heavy, which keeps the spikes close to
    // the shoulder joints at 0.72 times the bulk.
    for (float x : {-0.3f, 0.3f})
        Part("Spike", &model.transform(), Shape::Capsule, {x * h.bulk * 2.2f, 2.2f, -0.1f},
             {0.12f, 0.25f, 0.12f}, palette::kEnemyPaint);
    return model;
}

GameObject& BuildEnemyCarModel(Transform* parent) {
    GameObject& model = Root(parent, 1.8f);
    Transform* at = &model.transform();
    Part("Body", at, Shape::Cube, {0, 0.7f, 0}, {2.2f, 0.8f, 4.4f}, palette::kEnemyArmour);
    Part("Armour", at, Shape::Cube, {0, 1.2f, -0.4f}, {1.8f, 0.5f, 2.2f}, palette::kEnemyPaint);
    Part("Ram", at, Shape::Cube, {0, 0.6f, 2.3f}, {2.3f, 0.35f, 0.3f}, palette::kJoint);
    // The launcher and its tubes hang on this joint, so they turn together while the hull keeps
    // its heading. The tubes sit at 0.85, just ahead of the launcher's front face at 0.8.
    GameObject& turret = Joint("Turret", at, {0, 1.6f, -0.4f});
    Part("Launcher", &turret.transform(), Shape::Cube, {0, 0.15f, 0.2f}, {0.8f, 0.4f, 1.2f},
         palette::kJoint);
    for (float x : {-0.2f, 0.2f})
        Light("Tube", &turret.transform(), Shape::Cylinder, {x, 0.15f, 0.85f},
              {0.15f, 0.05f, 0.15f}, palette::kEnemyEye)
            .transform()
            .SetLocalEulerAngles({90, 0, 0});
    for (float x : {-0.7f, 0.7f})
        Light("Headlight", at, Shape::Cube, {x, 0.8f, 2.21f}, {0.4f, 0.12f, 0.04f},
              palette::kEnemyEye);
    // The wheels are centred on the body's sides at 1.1, so tyres 0.4 wide stand half outside it.
    Wheels(at, 1.1f, 0.42f, 1.4f, 0.85f, 0.4f);
    return model;
}

}  // namespace rf
