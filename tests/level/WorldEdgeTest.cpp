/*
 * Checks that the border of level 1 holds the player's forms and that whatever gets outside is
 * dealt with. The tests load the real GamePlay scene, change into a form through the on-screen
 * buttons, place it with Put and then drive it through the input it would have in play. A player's
 * form that falls returns to its start point or last checkpoint, while traffic and enemies are
 * taken out of play. LoadLevel has to come first, because the other steps work on the scene's
 * GameManager.
 */
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/FallRecovery.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "support/SceneButtons.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace rf::test {
namespace {

// The closed edge of the shipped level 1, tried by each form family as a player
// would: put a short run from an edge, facing it, and held at it for 20 s.
enum class Form { Robot, Car, Dragon };
// North is towards positive z and East towards positive x; RunUpTo fixes this together with the
// yaw that faces each side.
enum class Side { North, South, East, West };

struct EdgeCase {
    Form form;
    Side side;
};

// The result goes into test names, so it has to be made of letters and digits.
std::string FormName(Form form) {
    switch (form) {
        case Form::Robot:
            return "Robot";
        case Form::Car:
            return "Car";
        case Form::Dragon:
            return "Dragon";
    }
    // Reached only by a value outside the enum, since the cases above cover all its names.
    return "";
}

std::string SideName(Side side) {
    switch (side) {
        case Side::North:
            return "North";
        case Side::South:
            return "South";
        case Side::East:
            return "East";
        case Side::West:
            return "West";
    }
    return "";
}

// Holds the world and the steps shared by the edge, fall and removal tests. It has no parameter of
// its own, so plain tests can use it directly and the parameterised ones add theirs by a second
// base class.
class WorldEdge : public ::testing::Test {
  protected:
    TestWorld world;
    // The helpers measure against this copy of the layout, so it must describe the same level that
    // the scene opens.
    const LayoutData layout = LevelContent::Load().levels[0].layout;

    // Returns void because the ASSERT macros need it; a failed one ends this function, not the
    // calling test.
    void LoadLevel() {
        RegisterGameScenes(world.engine());
        const SceneEntry* entry = world.engine().FindScene("GamePlay");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(0.02f);
        world.Run(0.5f);
    }
    static GameManager& Manager() { return *GameManager::instance; }
    void TransformBy(std::string_view button) {
        ASSERT_TRUE(Press(button)) << button;
        // Gives the change of form time to finish, so that Become reads the new active player and
        // not the old one.
        world.Run(3.1f);
    }
    // The level begins with the robot, so that form needs no button. The reference is to the form
    // active at this moment; a later transformation makes another one active.
    GameObject& Become(Form form) {
        switch (form) {
            case Form::Robot:
                break;
            case Form::Car:
                TransformBy("ToCAR");
                break;
            case Form::Dragon:
                TransformBy("ToDRAGON");
                break;
        }
        GameObject* player = Manager().activePlayer.Get();
        EXPECT_NE(player, nullptr);
        return *player;
    }
    // A form with a Rigidbody is moved through the body, and its velocity is cleared so that speed
    // from before the move does not carry it on. Other forms are moved by their transform. The yaw
    // is in degrees.
    static void Put(GameObject& form, glm::vec3 at, float yaw) {
        if (auto* body = form.GetComponent<Rigidbody>()) {
            body->SetPosition(at);
            body->SetRotation(SceneKit::Yaw(yaw));
            body->SetVelocity(glm::vec3(0.f));
        } else {
            form.transform().SetPositionAndRotation(at, SceneKit::Yaw(yaw));
        }
    }
    // Is the strip from `from` straight to the edge free of buildings? Then a form
    // driven down it meets the edge and nothing else.
    bool ClearRun(glm::vec3 from, glm::vec2 direction) const {
        // Walks the strip in steps of 1 m. From a start 18 m inside, the point passes the bounds
        // at about 19 m and the strip counts as clear.
        for (float t = 0.f; t < 40.f; t += 1.f) {
            // A point on the ground plan: its y is the world's z, as in the layout's own
            // positions.
            const glm::vec2 p = glm::vec2(from.x, from.z) + direction * t;
            if (std::fabs(p.x) > layout.bounds.x || std::fabs(p.y) > layout.bounds.y) return true;
            // Half the building plus 4 m on each side leaves room for the form's width. A building
            // 10 m wide blocks the strip within 9 m of its centre.
            for (const LayoutBox& b : layout.buildings)
                if (std::fabs(p.x - b.at.x) < b.size.x / 2 + 4.f &&
                    std::fabs(p.y - b.at.y) < b.size.z / 2 + 4.f)
                    return false;
        }
        return true;
    }
    // A place 18 m from that edge with a clear run to it, and the yaw that faces it.
    std::optional<std::pair<glm::vec3, float>> RunUpTo(Side side) const {
        // The bounds are half sizes measured from the origin, so the level runs from -b to b on
        // both axes.
        const glm::vec2 b = layout.bounds;
        // Tries the middle of the side first, then 2 m to either hand, then 4, and so on up to 38,
        // and takes the first place that fits.
        for (float offset = 0.f; offset < 40.f; offset += 2.f)
            for (float sign : {1.f, -1.f}) {
                const float o = offset * sign;
                glm::vec3 at{0.f};
                glm::vec2 direction{0.f};
                float yaw = 0.f;
                switch (side) {
                    case Side::North:
                        at = {o, 0.5f, b.y - 18};
                        direction = {0, 1};
                        yaw = 0;
                        break;
                    case Side::South:
                        at = {o, 0.5f, -b.y + 18};
                        direction = {0, -1};
                        yaw = 180;
                        break;
                    case Side::East:
                        at = {b.x - 18, 0.5f, o};
                        direction = {1, 0};
                        yaw = 90;
                        break;
                    case Side::West:
                        at = {-b.x + 18, 0.5f, o};
                        direction = {-1, 0};
                        yaw = 270;
                        break;
                }
                bool free = ClearRun(at, direction);
                // Water matters only at the starting place, with the same 4 m margin. The strip
                // itself may cross it.
                for (const LayoutBox& w : layout.water)
                    free &= !(std::fabs(at.x - w.at.x) < w.size.x / 2 + 4 &&
                              std::fabs(at.z - w.at.y) < w.size.z / 2 + 4);
                if (free) return std::pair{at, yaw};
            }
        return std::nullopt;
    }
    // Allows half a metre beyond the bounds and a dip of less than 1 m below zero. There is no
    // upper limit, so a flying dragon counts as inside at any height over the level.
    bool Inside(glm::vec3 p) const {
        return p.y > -1.f && std::fabs(p.x) <= layout.bounds.x + 0.5f &&
               std::fabs(p.z) <= layout.bounds.y + 0.5f;
    }
    // Distance to the nearer pair of edges, negative once outside. With bounds of 100 and 80, a
    // form at x 90, z 10 gives the smaller of 10 and 70, so 10.
    float ToEdge(glm::vec3 p) const {
        return std::min(layout.bounds.x - std::fabs(p.x), layout.bounds.y - std::fabs(p.z));
    }
};

class WorldEdgeHolds : public WorldEdge, public ::testing::WithParamInterface<EdgeCase> {};

// Puts the form on its run-up, holds its own forward control and looks at its position after each
// frame. The closest approach is recorded as well, because a form that got stuck on the way would
// stay inside without testing the edge.
TEST_P(WorldEdgeHolds, AFormDrivenAtTheEdgeFor20SecondsStaysInside) {
    LoadLevel();
    GameObject& form = Become(GetParam().form);
    const auto run = RunUpTo(GetParam().side);
    ASSERT_TRUE(run.has_value()) << "no clear run to that edge in level 1";
    Put(form, run->first, run->second);
    world.Run(0.3f);
    switch (GetParam().form) {
        case Form::Robot:
            world.input().SetAxis("Vertical", 1.f);
            break;
        case Form::Car:
            ASSERT_TRUE(Hold("GasPedal"));
            break;
        case Form::Dragon:
            ASSERT_TRUE(Press("FlyButton"));
            // Up past the wall a player sees, to the barrier above it.
            ASSERT_TRUE(Hold("DragonUp"));
            world.Run(1.5f);
            // Hold leaves the button down, so it is let go here; otherwise the dragon would go on
            // climbing while it flies at the edge.
            if (Button* up = ButtonNamed("DragonUp")) up->PointerUp();
            world.input().SetAxis("Vertical", 1.f);
            break;
    }
    float nearest = 1e9f;
    bool stayed = true;
    // 1000 frames of 0.02 s. The loop ends at the first position outside, so a leak is reported
    // once with its place and not again for each later frame.
    for (int frame = 0; frame < 1000 && stayed; ++frame) {  // 20 s
        world.Step(0.02f);
        const glm::vec3 p = form.transform().position();
        stayed = Inside(p);
        nearest = std::min(nearest, ToEdge(p));
        if (!stayed) ADD_FAILURE() << "left the play area at " << p.x << ", " << p.y << ", " << p.z;
    }
    world.input().Clear();
    EXPECT_LT(nearest, 6.f) << "the form never came near the edge, so nothing was tried";
    EXPECT_FALSE(world.Logged("fell out of the world")) << "the edge held it, not the safety net";
}

// Three forms at four sides give 12 cases. A new form or side has to be added to these lists by
// hand.
std::vector<EdgeCase> AllEdges() {
    std::vector<EdgeCase> cases;
    for (Form form : {Form::Robot, Form::Car, Form::Dragon})
        for (Side side : {Side::North, Side::South, Side::East, Side::West})
            cases.push_back({form, side});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FormsAndEdges, WorldEdgeHolds, ::testing::ValuesIn(AllEdges()),
                         [](const auto& info) {
                             return FormName(info.param.form) + "At" + SideName(info.param.side);
                         });

class FallenFormComesBack : public WorldEdge, public ::testing::WithParamInterface<Form> {};

TEST_P(FallenFormComesBack, WithinASecondOnItsStartPoint) {
    LoadLevel();
    GameObject& form = Become(GetParam());
    const glm::vec3 before = form.transform().position();
    // 20 m straight down, far below the level that Inside accepts, so passing the checks takes a
    // real return.
    Put(form, before + glm::vec3(0.f, -20.f, 0.f), 0.f);
    world.Run(1.f);
    const glm::vec3 after = form.transform().position();
    EXPECT_GT(after.y, -0.5f);
    EXPECT_TRUE(Inside(after));
    EXPECT_TRUE(world.Logged(form.name + " fell out of the world"));
    // It comes back where it began (its start point), not where it fell.
    auto* recovery = Manager().activeLevel->GetComponent<FallRecovery>();
    ASSERT_NE(recovery, nullptr);
    const glm::vec3 home = recovery->ReturnPoint();
    // Measured on the ground plan only, since the height has its own check above.
    EXPECT_LT(glm::length(glm::vec2(after.x - home.x, after.z - home.z)), 3.f);
}

INSTANTIATE_TEST_SUITE_P(Forms, FallenFormComesBack,
                         ::testing::Values(Form::Robot, Form::Car, Form::Dragon),
                         [](const auto& info) { return FormName(info.param); });

TEST_F(WorldEdge, TheLastCheckpointPassedIsWhereAFallenFormComesBack) {
    LoadLevel();
    ASSERT_FALSE(layout.checkpoints.empty());
    GameObject& robot = *Manager().RobotPlayer;
    const glm::vec3 gate = layout.checkpoints.front().position;
    // Standing the robot in the gate for a moment is what counts as passing it.
    Put(robot, gate + glm::vec3(0, 0.5f, 0), 0.f);
    world.Run(0.3f);
    // Drops the robot 3 m off the gate on both axes, about 4.2 m away on the plan. The final check
    // allows less than 3 m, so being lifted straight up from here would not pass.
    Put(robot, glm::vec3(gate.x, -30.f, gate.z) + glm::vec3(3, 0, 3), 0.f);
    world.Run(0.5f);
    EXPECT_TRUE(world.Logged("back at Checkpoint_1"));
    const glm::vec3 after = robot.transform().position();
    EXPECT_LT(glm::length(glm::vec2(after.x - gate.x, after.z - gate.z)), 3.f);
}

TEST_F(WorldEdge, TrafficAndEnemiesThatFallOutAreRemovedWithoutPoints) {
    LoadLevel();
    GameObject* car = nullptr;
    // Skips inactive cars, which are not on the road. With several active the last one found is
    // used; any of them would do.
    for (GameObject* object : SceneManager::GetActiveScene().Objects())
        if (object->GetComponent<TrafficCar>() && object->activeInHierarchy()) car = object;
    ASSERT_NE(car, nullptr);
    GameObject* enemy =
        Instantiate(Manager().enemies.front(), {0.f, 0.f, 20.f}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(enemy, nullptr);
    world.Step(0.02f);
    // Read after a frame has run with the new enemy in place, so that the count includes it.
    const int alive = Manager().num;
    const int points = UIManager::instance->currentPoints;
    // Thrown out past the edge (a car) and under the ground (a robot).
    car->transform().SetPosition(
        {Manager().activeLevel->GetComponent<FallRecovery>()->bounds.x + 30.f, 0.f, 0.f});
    // With no route and no speed the car cannot drive back inside before it is noticed.
    car->GetComponent<TrafficCar>()->route.clear();
    car->GetComponent<TrafficCar>()->speed = 0.f;
    enemy->transform().SetParent(nullptr, true);
    // The navigation agent is switched off so that it does not steer or hold the enemy while it is
    // moved under the ground.
    enemy->GetComponent<EnemyFireGroundedRobot>()->eRS->agent->SetEnabled(false);
    enemy->transform().SetPosition({0.f, -30.f, 20.f});
    world.Run(0.6f);
    EXPECT_FALSE(car->activeSelf()) << "back in its pool";
    EXPECT_TRUE(world.Logged("fell out of the world at"));
    EXPECT_TRUE(world.Logged("removed without points"));
    // Before the first wave nothing comes in its place; it is no longer counted.
    EXPECT_EQ(Manager().num, alive - 1);
    EXPECT_EQ(UIManager::instance->currentPoints, points);
}

}  // namespace
}  // namespace rf::test
