/*
 * Builds the trees, droids, traffic cars, buildings, props and pickups. Where a builder takes a
 * number, the number chooses colours or parts, and one out of range still gives a model: trees
 * fall back to the first look, paints and walls wrap round, and the switches for props and pickups
 * end in a default. Moving pieces sit under joints that get a swing or a spin, while still pieces
 * hang on the root. Buildings and props are created without the blob shadow that the other models
 * get from Root.
 */
#include "scenes/models/Models.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "scenes/models/Effects.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

using namespace modelkit;
using Shape = PrimitiveShape;

// One row describes a whole tree: bark colours trunk, limbs and roots, the two leaf tones
// alternate or overlap in the foliage, and the crown value picks the branch that Crown builds.
struct TreeLook {
    glm::vec4 bark, leaf, leaf2;
    enum Crown { Round, Cones, Palm, Tall, Wide, Puffs } crown;
};

// Oak, pine, palm, birch, autumn maple, blossom.
constexpr TreeLook kTrees[6] = {
    {palette::kBark, palette::kLeaf, {0.15f, 0.5f, 0.18f, 1.f}, TreeLook::Round},
    {palette::kBark, {0.08f, 0.38f, 0.2f, 1.f}, {0.1f, 0.3f, 0.16f, 1.f}, TreeLook::Cones},
    {{0.6f, 0.45f, 0.25f, 1.f}, {0.3f, 0.7f, 0.2f, 1.f}, {0.2f, 0.55f, 0.15f, 1.f}, TreeLook::Palm},
    {{0.9f, 0.9f, 0.86f, 1.f}, {0.55f, 0.8f, 0.3f, 1.f}, {0.45f, 0.7f, 0.25f, 1.f}, TreeLook::Tall},
    {palette::kBark, {0.92f, 0.45f, 0.1f, 1.f}, {0.8f, 0.2f, 0.08f, 1.f}, TreeLook::Wide},
    {{0.35f, 0.22f, 0.2f, 1.f}, {1.f, 0.7f, 0.82f, 1.f}, {0.95f, 0.85f, 0.9f, 1.f}, TreeLook::Puffs},
};

// Places everything relative to the crown joint, not to the ground, so the foliage can be turned
// as a whole and keeps its shape if the joint is moved.
void Crown(Transform* at, const TreeLook& look) {
    switch (look.crown) {
        case TreeLook::Round:
            Part("Foliage", at, Shape::Sphere, {0, 0, 0}, {3.f, 2.6f, 3.f}, look.leaf);
            Part("Foliage", at, Shape::Sphere, {0.8f, 0.7f, 0.3f}, glm::vec3(1.8f), look.leaf2);
            break;
        case TreeLook::Cones:
            // Stacks three discs at -0.9, 0.1 and 1.1 with widths 2.8, 2.0 and 1.2. A fourth would
            // be only 0.4 wide and would need the top at 2 moved up.
            for (int i = 0; i < 3; ++i)
                Part("Tier", at, Shape::Cylinder, {0, -0.9f + 1.f * i, 0},
                     {2.8f - 0.8f * i, 0.45f, 2.8f - 0.8f * i}, i % 2 ? look.leaf2 : look.leaf);
            Part("Top", at, Shape::Sphere, {0, 2.f, 0}, glm::vec3(0.7f), look.leaf);
            break;
        case TreeLook::Palm:
            for (int i = 0; i < 6; ++i) {
                // The joint holds the heading, in six steps of 60 degrees, and the leaf holds its
                // own droop of 20 degrees. Keeping them on two objects lets each leaf bend down
                // along its own direction.
                GameObject& frond = Joint("Frond", at, {0, 0.2f, 0});
                frond.transform().SetLocalEulerAngles({0, i * 60.f, 0});
                Part("Leaf", &frond.transform(), Shape::Cube, {0, -0.2f, 1.3f},
                     {0.5f, 0.08f, 2.6f}, i % 2 ? look.leaf2 : look.leaf)
                    .transform()
                    .SetLocalEulerAngles({20, 0, 0});
            }
            break;
        case TreeLook::Tall:
            Part("Foliage", at, Shape::Capsule, {0, 0.5f, 0}, {1.8f, 1.6f, 1.8f}, look.leaf);
            break;
        case TreeLook::Wide:
            Part("Foliage", at, Shape::Sphere, {0, 0, 0}, {3.6f, 2.f, 3.6f}, look.leaf);
            Part("Foliage", at, Shape::Sphere, {-0.9f, 0.6f, 0}, glm::vec3(1.6f), look.leaf2);
            break;
        case TreeLook::Puffs:
            for (int i = 0; i < 5; ++i) {
                // The factor is a fifth of a full turn in radians, which spaces the five puffs
                // evenly on a circle of radius 0.9. With an odd count the last puff and the first
                // are neighbours of the same tone and height.
                const float a = static_cast<float>(i) * 1.2566f;
                Part("Blossom", at, Shape::Sphere,
                     {std::sin(a) * 0.9f, 0.2f * (i % 2), std::cos(a) * 0.9f}, glm::vec3(1.5f),
                     i % 2 ? look.leaf2 : look.leaf);
            }
            break;
    }
}

}  // namespace

GameObject& BuildTreeModel(Transform* parent, int index) {
    const TreeLook& look = kTrees[index >= 0 && index < 6 ? index : 0];
    GameObject& model = Root(parent, 1.5f);
    Transform* at = &model.transform();
    // The root stands in for a missing parent, since a null pace would make the limbs swing
    // without pause.
    Transform* pace = parent ? parent : at;
    Part("Trunk", at, Shape::Cylinder, {0, 2.2f, 0}, {0.8f, 1.3f, 0.8f}, look.bark);
    // Crown fills this joint, so the foliage can move apart from the trunk.
    GameObject& crown = Joint("Crown", at, {0, 4.3f, 0});
    Crown(&crown.transform(), look);
    Light("Face", at, Shape::Cube, {0, 2.8f, 0.4f}, {0.5f, 0.08f, 0.04f}, palette::kPlayerLight);
    for (const char* side : {"Left", "Right"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        GameObject& branch =
            Joint(side[0] == 'L' ? "LeftBranch" : "RightBranch", at, {s * 0.4f, 2.8f, 0});
        Part("Limb", &branch.transform(), Shape::Capsule, {s * 0.6f, -0.3f, 0},
             {0.25f, 0.6f, 0.25f}, look.bark)
            .transform()
            .SetLocalEulerAngles({0, 0, s * 50.f});
        Part("Twig", &branch.transform(), Shape::Sphere, {s * 1.1f, -0.75f, 0}, glm::vec3(0.6f),
             look.leaf);
        // Branches and roots move crosswise like arms and legs: the right branch and left root
        // have phase 0, the other two 0.5, all at the same frequency.
        Swing(branch, {1, 0, 0}, 20.f, 1.f, s > 0 ? 0.f : 0.5f, pace);
        GameObject& root = Joint(side[0] == 'L' ? "LeftRoot" : "RightRoot", at, {s * 0.3f, 1.f, 0});
        Part("Root", &root.transform(), Shape::Capsule, {0, -0.5f, 0}, {0.35f, 0.5f, 0.35f},
             look.bark);
        Swing(root, {1, 0, 0}, 25.f, 1.f, s > 0 ? 0.5f : 0.f, pace);
    }
    return model;
}

GameObject& BuildDroidModel(Transform* parent) {
    GameObject& model = Root(parent, 1.f);
    Transform* at = &model.transform();
    Part("Shell", at, Shape::Sphere, {0, 1.6f, 0}, glm::vec3(1.3f), palette::kEnemyArmour);
    Part("Band", at, Shape::Cylinder, {0, 1.6f, 0}, {1.35f, 0.12f, 1.35f}, palette::kEnemyPaint);
    // The eye belongs to the root and not to the ring, so it keeps facing forward while the fins
    // circle.
    Light("Eye", at, Shape::Sphere, {0, 1.65f, 0.55f}, glm::vec3(0.35f), palette::kEnemyEye);
    GameObject& ring = Joint("Ring", at, {0, 1.6f, 0});
    for (int i = 0; i < 3; ++i) {
        // The arms share the ring's centre and differ only in heading, 0, 120 and 240 degrees.
        // Each fin can then use the same offset of 1.05 along its arm, with no sine or cosine
        // needed.
        GameObject& arm = Joint("Arm", &ring.transform(), {0, 0, 0});
        arm.transform().SetLocalEulerAngles({0, i * 120.f, 0});
        Part("Fin", &arm.transform(), Shape::Cube, {0, 0, 1.05f}, {0.15f, 0.5f, 0.5f},
             palette::kEnemyPaint);
    }
    Spin(ring, {0, 1, 0}, 180.f);
    return model;
}

GameObject& BuildTrafficCarModel(Transform* parent, int variant) {
    constexpr glm::vec4 kPaints[] = {{0.9f, 0.9f, 0.92f, 1.f},
                                     {0.25f, 0.3f, 0.6f, 1.f},
                                     {0.6f, 0.6f, 0.62f, 1.f},
                                     {0.45f, 0.55f, 0.35f, 1.f},
                                     {0.95f, 0.8f, 0.2f, 1.f}};
    // A remainder in C++ keeps the sign of the left side, so 5 is added before the second one: -1
    // becomes 4, the last paint, and 6 becomes 1.
    const glm::vec4 paint = kPaints[(variant % 5 + 5) % 5];
    GameObject& model = Root(parent, 1.6f);
    Transform* at = &model.transform();
    Part("Body", at, Shape::Cube, {0, 0.65f, 0}, {1.8f, 0.6f, 4.f}, paint);
    Part("Cabin", at, Shape::Cube, {0, 1.2f, -0.2f}, {1.6f, 0.55f, 2.2f}, palette::kGlass);
    Part("Roof", at, Shape::Cube, {0, 1.5f, -0.2f}, {1.62f, 0.06f, 2.f}, paint);
    Wheels(at, 0.9f, 0.35f, 1.25f, 0.7f, 0.28f);
    return model;
}

GameObject& BuildBuildingModel(Transform* parent, float width, float height, float depth,
                               int variant) {
    constexpr glm::vec4 kWalls[] = {{0.72f, 0.7f, 0.66f, 1.f},
                                    {0.55f, 0.6f, 0.66f, 1.f},
                                    {0.68f, 0.52f, 0.44f, 1.f},
                                    {0.8f, 0.78f, 0.72f, 1.f}};
    GameObject& model = GameObject::Create("Model", parent);
    Transform* at = &model.transform();
    // Wraps like the traffic paints, so -1 gives wall 3. The same number picks the window pattern
    // by being odd or even, so walls 1 and 3 come with the checker and walls 0 and 2 with stripes.
    const glm::vec4 wall = kWalls[(variant % 4 + 4) % 4];
    // One box carries walls and windows, as the panes are just a pattern on it. Its scale grows
    // with the building: 30 wide, 20 deep and 24 high give 2.5 across and 2 up, the longer side
    // counting for all faces.
    GameObject& body =
        Part("Walls", at, Shape::Cube, {0, height / 2, 0}, {width, height, depth}, wall);
    // Windows: a checker of panes and wall (or tall window bands), a pane every 1.5 m.
    SetPattern(body, variant % 2 ? TexturePattern::Checker : TexturePattern::Stripes,
               palette::kWindow, {std::max(width, depth) / 12.f, height / 12.f});
    // Its centre is half its thickness above the walls, so it rests on them, and it overhangs by
    // 0.2 on every side.
    Part("Roof", at, Shape::Cube, {0, height + 0.2f, 0}, {width + 0.4f, 0.4f, depth + 0.4f},
         palette::kRoof);
    // The slab reaches 0.07 out of the front wall and is otherwise sunk into it. Its centre at
    // half its height stands it on the ground.
    Part("Door", at, Shape::Cube, {0, 1.3f, depth / 2 + 0.02f}, {2.f, 2.6f, 0.1f},
         palette::kJoint);
    return model;
}

// A kind other than 0 to 3 gives the bench. The origin is at ground level in each case, so a prop
// is placed by its foot.
GameObject& BuildPropModel(Transform* parent, int kind) {
    GameObject& model = GameObject::Create("Model", parent);
    Transform* at = &model.transform();
    switch (kind) {
        case 0:  // lamp post
            Part("Post", at, Shape::Cylinder, {0, 2.5f, 0}, {0.2f, 2.5f, 0.2f}, palette::kJoint);
            Part("Arm", at, Shape::Cube, {0, 4.9f, 0.5f}, {0.12f, 0.12f, 1.f}, palette::kJoint);
            Light("Lamp", at, Shape::Sphere, {0, 4.75f, 0.95f}, glm::vec3(0.4f),
                  {1.f, 0.95f, 0.7f, 1.f});
            break;
        case 1:  // barrel
            Part("Drum", at, Shape::Cylinder, {0, 0.6f, 0}, {0.9f, 0.6f, 0.9f},
                 {0.8f, 0.2f, 0.1f, 1.f});
            Part("Hoop", at, Shape::Cylinder, {0, 0.9f, 0}, {0.93f, 0.05f, 0.93f}, palette::kJoint);
            break;
        case 2:  // crate
        {
            GameObject& box = Part("Crate", at, Shape::Cube, {0, 0.6f, 0}, glm::vec3(1.2f),
                                   {0.65f, 0.45f, 0.25f, 1.f});
            SetPattern(box, TexturePattern::Stripes, {0.5f, 0.33f, 0.17f, 1.f}, {0.5f, 1.f});
            break;
        }
        case 3:  // traffic cone
            Part("Base", at, Shape::Cube, {0, 0.05f, 0}, {0.6f, 0.1f, 0.6f},
                 {0.95f, 0.4f, 0.05f, 1.f});
            Part("Cone", at, Shape::Capsule, {0, 0.45f, 0}, {0.35f, 0.4f, 0.35f},
                 {0.95f, 0.45f, 0.05f, 1.f});
            Part("Band", at, Shape::Cylinder, {0, 0.5f, 0}, {0.37f, 0.06f, 0.37f},
                 palette::kWhite);
            break;
        default:  // bench
            Part("Seat", at, Shape::Cube, {0, 0.5f, 0}, {2.f, 0.1f, 0.6f}, palette::kBark);
            Part("Back", at, Shape::Cube, {0, 0.85f, -0.28f}, {2.f, 0.5f, 0.08f}, palette::kBark);
            for (float x : {-0.85f, 0.85f})
                Part("Leg", at, Shape::Cube, {x, 0.25f, 0}, {0.1f, 0.5f, 0.5f}, palette::kJoint);
            break;
    }
    return model;
}

GameObject& BuildPickupModel(Transform* parent, int kind) {
    GameObject& model = Root(parent, 0.5f);
    Transform* at = &model.transform();
    // The item hangs on its own joint, so the spin leaves the root's rotation to the caller and
    // the halo, which hangs on the root, does not turn.
    GameObject& spinner = Joint("Spinner", at, {0, 1.f, 0});
    Transform* s = &spinner.transform();
    switch (kind) {
        case 0:  // coin
            // Stood on edge by the quarter turn, so that the spin about Y shows face and rim in
            // turn; lying flat, it would look the same at any angle.
            Light("Coin", s, Shape::Cylinder, {0, 0, 0}, {0.9f, 0.06f, 0.9f}, palette::kCoin)
                .transform()
                .SetLocalEulerAngles({90, 0, 0});
            break;
        case 1:  // health
            // Two bars of equal size cross at one centre and form a plus sign.
            Light("Bar", s, Shape::Cube, {0, 0, 0}, {0.8f, 0.25f, 0.25f}, {0.2f, 1.f, 0.35f, 1.f});
            Light("Bar", s, Shape::Cube, {0, 0, 0}, {0.25f, 0.8f, 0.25f}, {0.2f, 1.f, 0.35f, 1.f});
            break;
        default:  // leaf power
            Light("Leaf", s, Shape::Sphere, {0, 0, 0}, {0.35f, 0.8f, 0.12f}, {0.4f, 1.f, 0.3f, 1.f})
                .transform()
                .SetLocalEulerAngles({0, 0, 30});
            break;
    }
    // Uses the same height of 1 as the spinner, which keeps the item in its middle; the two have
    // to be moved together.
    Light("Halo", at, Shape::Sphere, {0, 1.f, 0}, glm::vec3(1.3f), {1.f, 1.f, 0.8f, 0.18f});
    Spin(spinner, {0, 1, 0}, 120.f);
    return model;
}

}  // namespace rf
