/*
 * Builds the game's models and checks what other code relies on: parts found by name, paint
 * colours and parts that move. Models are built inside a world's load callback, and parts are then
 * found by walking the transform tree. Colours are read from the materials of the mesh renderers,
 * and motion is shown by comparing local rotations before and after the world is stepped.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/models/Models.h"
#include "scenes/models/Palette.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rf::test {
namespace {

// Searches depth first, the root included, and returns the first match in child order, or null
// when the name is nowhere in the tree.
GameObject* Find(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = Find(child->gameObject(), name)) return found;
    return nullptr;
}

struct ModelCase {
    // Names the parent object as well as the trace printed when a check fails.
    const char* name;
    // Takes only the parent. The builders differ in their other parameters, so each lambda fixes
    // its own kind or skin index.
    std::function<GameObject&(Transform*)> build;
    std::vector<const char*> parts;  // the parts the game moves
};

// Every model has the parts that animations and the game turn, as child objects
// under their names, and something to see.
TEST(ModelsTest, EveryModelHasItsMovingPartsAsNamedChildren) {
    const std::vector<ModelCase> cases = {
        {"robot", [](Transform* p) -> GameObject& { return BuildRobotModel(p, 2); },
         {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg", "MissileLauncherLeft"}},
        {"car", [](Transform* p) -> GameObject& { return BuildSportsCarModel(p, 0); },
         {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"tank", [](Transform* p) -> GameObject& { return BuildTankModel(p, 1); },
         {"Turret", "Barrel", "TrackLeft", "TrackRight"}},
        {"helicopter", [](Transform* p) -> GameObject& { return BuildHelicopterModel(p, 2); },
         {"MainRotor", "TailRotor"}},
        {"jet", [](Transform* p) -> GameObject& { return BuildJetModel(p, 3); },
         {"Exhaust", "LeftFlap", "RightFlap"}},
        {"bus", [](Transform* p) -> GameObject& { return BuildBusModel(p); }, {"WheelFL"}},
        {"dragon", [](Transform* p) -> GameObject& { return BuildDragonModel(p); },
         {"Neck", "Head", "Jaw", "LeftWing", "RightWing", "Tail", "Breath"}},
        {"enemy robot", [](Transform* p) -> GameObject& { return BuildEnemyRobotModel(p, 1); },
         {"Head", "LeftArm", "RightArm", "Gun"}},
        {"enemy car", [](Transform* p) -> GameObject& { return BuildEnemyCarModel(p); },
         {"Turret", "WheelRR"}},
        {"droid", [](Transform* p) -> GameObject& { return BuildDroidModel(p); }, {"Ring", "Eye"}},
    };
    TestWorld world;
    world.Load("Models", [&] {
        for (const ModelCase& c : cases) {
            SCOPED_TRACE(c.name);
            GameObject& model = c.build(&GameObject::Create(c.name).transform());
            // The root has this same name for every kind of model; the case's name is on the
            // parent made for it.
            EXPECT_EQ(model.name, "Model");
            EXPECT_GT(model.GetComponentsInChildren<MeshRenderer>().size(), 3u);
            for (const char* part : c.parts) EXPECT_NE(Find(model, part), nullptr) << part;
        }
        // Six variants are built, 0 to 5, and each must have the same five parts, so code that
        // moves a tree need not know which variant it has.
        for (int tree = 0; tree < 6; ++tree) {
            GameObject& model = BuildTreeModel(&GameObject::Create("Tree").transform(), tree);
            for (const char* part : {"LeftBranch", "RightBranch", "LeftRoot", "RightRoot", "Crown"})
                EXPECT_NE(Find(model, part), nullptr) << "tree " << tree << " " << part;
        }
    });
}

// Gives one entry for each renderer, so a colour used on several parts comes up several times.
std::vector<glm::vec4> Colours(GameObject& model) {
    std::vector<glm::vec4> out;
    for (MeshRenderer* m : model.GetComponentsInChildren<MeshRenderer>(true))
        out.push_back(m->material().color);
    return out;
}

// The comparison is exact in all four channels: a shade mixed from a palette colour does not count
// as that colour.
bool HasColour(GameObject& model, glm::vec4 colour) {
    for (const glm::vec4& c : Colours(model))
        if (c == colour) return true;
    return false;
}

// The skins of "VehicleIndex" paint the robot; enemies wear none of the player's
// colours, so they read as enemies at a glance.
TEST(ModelsTest, SkinsPaintTheRobotAndEnemiesWearTheEnemyColours) {
    TestWorld world;
    world.Load("Models", [&] {
        GameObject& robot = BuildRobotModel(nullptr, 1);
        EXPECT_TRUE(HasColour(robot, palette::kSkins[1]));
        // Repaints the robot already built. The old skin must be gone entirely, so a single part
        // left in the old paint fails the next check.
        SetRobotSkin(robot, 3);
        EXPECT_FALSE(HasColour(robot, palette::kSkins[1]));
        EXPECT_TRUE(HasColour(robot, palette::kSkins[3]));
        EXPECT_TRUE(HasColour(BuildRobotModel(nullptr, 9), palette::kSkins[0]));  // out of range
        for (int kind = 0; kind < 3; ++kind) {
            GameObject& enemy = BuildEnemyRobotModel(nullptr, kind);
            EXPECT_TRUE(HasColour(enemy, palette::kEnemyPaint));
            // Every skin is tried against every enemy kind, so a new skin that matches an enemy's
            // paint fails here.
            for (const glm::vec4& skin : palette::kSkins) EXPECT_FALSE(HasColour(enemy, skin));
            EXPECT_FALSE(HasColour(enemy, palette::kPlayerLight));
        }
    });
}

// Rotors spin and wings beat on game time by themselves; a walking robot's legs stay
// still while it stands and swing as it goes.
TEST(ModelsTest, RotorsSpinAndLegsSwingOnlyWhenTheBodyMoves) {
    TestWorld world;
    GameObject* heli = nullptr;
    GameObject* body = nullptr;
    world.Load("Models", [&] {
        heli = &BuildHelicopterModel(nullptr, 0);
        // The robot hangs under this object, and only this parent is moved later, as a game object
        // carrying a model would be.
        body = &GameObject::Create("Walker");
        BuildRobotModel(&body->transform(), 0);
    });
    Transform& rotor = Find(*heli, "MainRotor")->transform();
    Transform& leg = Find(*body, "LeftLeg")->transform();
    const glm::quat rotorStart = rotor.localRotation(), legStart = leg.localRotation();
    // Here the walker stands still while game time passes: the rotor must turn and the leg must
    // not.
    world.Run(0.3f, 0.02f);
    EXPECT_NE(rotor.localRotation(), rotorStart);
    EXPECT_EQ(leg.localRotation(), legStart);
    // Fifteen steps of 0.08 units make 1.2 units in 0.3 s, a speed of 4 units a second. No call
    // tells the model to walk; the change of position is all it gets.
    for (int i = 0; i < 15; ++i) {
        body->transform().SetPosition(body->transform().position() + glm::vec3(0, 0, 0.08f));
        world.Step(0.02f);
    }
    EXPECT_NE(leg.localRotation(), legStart);
}

}  // namespace
}  // namespace rf::test
