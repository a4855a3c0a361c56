/*
 * Builds small scenes out of boxes and checks how a navigation agent joins the mesh, finds a path,
 * steers, turns and stops. The scene callback passed to the world creates the ground and the
 * agents and hands out pointers to them, which the test body uses once loading returns. A test
 * then gives a destination and moves time on with Step, Run or RunUntil, since the agent's
 * transform is expected to change as frames pass. Results are read back from the transform, the
 * agent's own getters, the scene's NavigationSystem and the log.
 */
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The position is the middle of the box, not its base: the yard's ground at y = -0.5 with height 1
// has its top at y = 0, the height at which walkers are placed.
GameObject& Block(const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// A 40 m square of ground with a 16 m wall across the middle (x = 0, z from -8 to 8).
void Yard() {
    Block("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Block("Wall", {0, 1.5f, 0}, {1, 3, 16});
}

// The position is set before the agent is added, so the component never exists at the object's
// default place.
NavMeshAgent& Walker(const std::string& name, glm::vec3 at) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsDestination) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Enemy", {-8, 0, 0});
    });
    // No frame has been stepped yet: the mesh must be built and the agent joined by the time Load
    // returns.
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // From x = -8 to x = 8 is 16 m in a straight line through the wall.
    EXPECT_NEAR(agent->remainingDistance(), 16.f, 0.1f) << "straight, until the path is found";
    world.Step(0.02f);  // the crowd steers every other frame of 0.02 s
    world.Step(0.02f);
    // Two diagonal legs, from (-8, 0) to the wall's end near (0, 8) and on to (8, 0), measure 2 *
    // sqrt(128), about 22.6 m. The 2 m of slack covers the clearance round the corner and still
    // rules out the straight 16 m.
    EXPECT_NEAR(agent->remainingDistance(), 2.f * std::sqrt(64.f + 64.f), 2.f)
        << "the path goes round the end of the wall";
    bool crossedWall = false;
    float fastest = 0.f;
    // The limit of 1500 makes an agent that never arrives fail the check on arrived instead of
    // looping for ever.
    const bool arrived = world.RunUntil([&] {
        const glm::vec3 p = agent->transform().position();
        // These bounds are the wall's own footprint, half its 1 m thickness and half its 16 m
        // length, tested against the agent's centre.
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 8.f) crossedWall = true;
        fastest = std::max(fastest, glm::length(agent->velocity()));
        return glm::distance(p, glm::vec3(8, 0, 0)) < 0.3f;
    }, 1500);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(fastest, agent->speed() + 0.01f);
    EXPECT_LT(agent->remainingDistance(), 0.3f);
    EXPECT_NEAR(agent->transform().position().y, 0.f, 0.25f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsMotionAtItsAngularSpeed) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Enemy", {-10, 0, -12});
    });
    // The rate is in degrees per second: two frames of 0.02 s allow at most 90 * 0.04 = 3.6
    // degrees, which is the upper bound below.
    agent->SetAngularSpeed(90.f);
    // The lane at z = -12 passes clear of the wall, which ends at z = -8, so the path is straight
    // and the final heading is exactly +x, a yaw of 90.
    agent->SetDestination({10, 0, -12});  // along +x; the agent starts facing +z
    world.Step(0.02f);
    world.Step(0.02f);
    const float yaw = agent->transform().eulerAngles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LE(yaw, 90.f * 0.04f + 0.01f);
    world.Run(2.f);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90.f, 2.f);
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshStaysPutAndIgnoresDestinations) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        // The ground reaches 20 m from the origin, so this spot is far from any mesh.
        agent = &Walker("Lost", {100, 0, 100});
    });
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    world.Run(1.f);
    // Compared exactly, because an agent without a mesh must not write its transform at all.
    EXPECT_EQ(agent->transform().position(), glm::vec3(100, 0, 100));
    // One line naming the agent is expected in total, although loading, a refused destination and
    // a second of frames each gave an occasion to complain.
    int lines = 0;
    for (const auto& l : world.logs())
        if (l.text.find("\"Lost\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    // Put on the mesh by game code, it joins.
    agent->transform().SetPosition({5, 0, 5});
    // Joining after a move by game code takes a frame, so the step has to come before the check.
    world.Step(0.02f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 10}));
}

TEST_F(NavMeshAgentTest, SceneWithoutGeometryHasNoNavMesh) {
    NavMeshAgent* agent = nullptr;
    world.Load("Void", [&] {
        GameObject& crate = Block("Crate", {0, 0, 0}, {1, 1, 1});
        // The rigidbody is what keeps the crate's collider out of the navigation geometry; the
        // blocks in the yard have none and do count.
        crate.AddComponent<Rigidbody>();  // a body is not ground
        agent = &Walker("Enemy", {0, 0, 0});
    });
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(world.engine().activeScene().System<NavigationSystem>().hasNavMesh());
    EXPECT_TRUE(world.Logged("scene \"Void\" has no navigation geometry"));
}

TEST_F(NavMeshAgentTest, DisabledOrStoppedAgentLeavesItsTransformAlone) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Car", {-10, 0, -12});
    });
    agent->SetDestination({10, 0, -12});
    world.Run(1.f);
    agent->SetEnabled(false);
    // Leaving the mesh takes effect at once, with no frame in between.
    EXPECT_FALSE(agent->isOnNavMesh());
    // The height of 0.7 m is off the ground on purpose: an agent still writing its transform would
    // pull it back down and fail the exact comparison.
    agent->transform().SetPosition({-3, 0.7f, -12});
    world.Run(1.f);
    EXPECT_EQ(agent->transform().position(), glm::vec3(-3, 0.7f, -12));

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "a re-enabled agent starts without a path";
    // The old destination went with the path, so it must be given again.
    agent->SetDestination({10, 0, -12});
    world.Run(0.5f);
    agent->SetIsStopped(true);
    world.Run(1.f);  // decelerates, then stands
    // The reference is taken after a second of braking; taken at the stop call, the slowing-down
    // distance would count as movement.
    const glm::vec3 held = agent->transform().position();
    world.Run(1.f);
    EXPECT_LT(glm::distance(agent->transform().position(), held), 0.01f);
    agent->SetIsStopped(false);
    world.Run(1.f);
    // The destination is not given again: lifting the stop is enough to resume the same path.
    EXPECT_GT(agent->transform().position().x, held.x + 1.f);
}

// A standing agent (no destination, or stopped) makes no way for others: they go round
// it, and it stays where it stood.
TEST_F(NavMeshAgentTest, WalkersGoRoundAStandingAgent) {
    NavMeshAgent *guard = nullptr, *stopped = nullptr, *walker = nullptr;
    world.Load("Yard", [&] {
        Yard();
        guard = &Walker("Guard", {0, 0, -12});
        stopped = &Walker("Sentry", {0, 0, -16});
        // The lane at z = -14 runs midway between the two standing agents, 2 m from the centre of
        // each.
        walker = &Walker("Runner", {-8, 0, -14});
    });
    // This agent has somewhere to go but is stopped, while the guard has no destination: the two
    // ways of standing still.
    stopped->SetDestination({0, 0, -19});
    stopped->SetIsStopped(true);
    // A few frames let the agents settle on the mesh before their places are recorded.
    world.Run(0.1f);
    const glm::vec3 guardAt = guard->transform().position(),
                    stoppedAt = stopped->transform().position();
    walker->SetSpeed(5.f);
    ASSERT_TRUE(walker->SetDestination({8, 0, -14}));
    // Starts far above any real distance, so the first sample replaces it.
    float closest = 1e9f;
    const bool arrived = world.RunUntil(
        [&] {
            const glm::vec3 p = walker->transform().position();
            closest = std::min({closest, glm::distance(p, guard->transform().position()),
                                glm::distance(p, stopped->transform().position())});
            return glm::distance(p, glm::vec3(8, 0, -14)) < 0.3f;
        },
        1500);
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, 0.8f) << "two radii are 1 m: the walker went round, not through";
    EXPECT_LT(glm::distance(guard->transform().position(), guardAt), 0.2f);
    EXPECT_LT(glm::distance(stopped->transform().position(), stoppedAt), 0.2f);
}

// The crowd steers about 30 times a second; a walking agent still moves on in every
// frame, by its speed times the frame.
TEST_F(NavMeshAgentTest, WalkerMovesInEveryFrame) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Enemy", {-10, 0, -12});
    });
    agent->SetSpeed(4.f);
    // At 100 m/s² the agent reaches 4 m/s in 0.04 s, so after the half second below it is cruising
    // and each frame can be measured against full speed.
    agent->SetAcceleration(100.f);
    agent->SetDestination({10, 0, -12});
    world.Run(0.5f);
    // Frames of two lengths are mixed so that they fall unevenly against the steering. At 4 m/s a
    // 0.02 s frame must advance 0.08 m, give or take 0.02; an agent moved just on steering frames
    // would show a zero step and then an oversized one.
    for (const float frame : {0.02f, 1.f / 60.f, 0.02f, 0.02f, 1.f / 60.f, 1.f / 60.f, 0.02f}) {
        const float before = agent->transform().position().x;
        world.Step(frame);
        EXPECT_NEAR(agent->transform().position().x - before, 4.f * frame, 0.25f * 4.f * frame)
            << "a frame of " << frame << " s";
    }
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Enemy", {-10, 0, -12});
    });
    agent->SetDestination({10, 0, -12});
    world.Run(0.5f);
    const glm::vec3 held = agent->transform().position();
    world.SetTimeScale(0.f);
    world.Run(1.f);
    // Exact equality: with no game time passing, not even a rounding-sized move is allowed.
    EXPECT_EQ(agent->transform().position(), held);
    world.SetTimeScale(1.f);
    world.Run(0.2f);
    EXPECT_GT(agent->transform().position().x, held.x);
}

TEST_F(NavMeshAgentTest, AsyncLoadBuildsTheMeshOverFramesAndReportsProgress) {
    world.Register("Wide", [] {
        NavMeshBuildSettings settings;
        // A small step keeps the build spread over many frames; with more than 16 tiles at two a
        // step it needs at least nine.
        settings.tilesPerLoadStep = 2;
        NavigationSystem::BuildOnLoad(settings);
        Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
        Walker("Enemy", {10, 0, 10});
    });
    // Gives the world an active scene to run while the other one loads.
    world.Load("Start", [] {});
    AsyncOperation load = SceneManager::LoadSceneAsync("Wide");
    std::vector<float> seen;
    world.RunUntil([&] {
        seen.push_back(load.progress());
        return load.isDone();
    }, 200);
    ASSERT_TRUE(load.isDone());
    EXPECT_GT(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // More than three samples strictly between 0.3 and 0.9 show that progress passes through the
    // middle instead of jumping from start to end.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.3f && p < 0.9f; }), 3);
    auto& nav = world.engine().activeScene().System<NavigationSystem>();
    EXPECT_TRUE(nav.hasNavMesh());
    EXPECT_GT(nav.tileCount(), 16);
    EXPECT_TRUE(GameObject::Find("Enemy")->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentCarriesItsKinematicBodyIntoATrigger) {
    // Counts entries by objects tagged "Enemy", so contact with anything else in the yard leaves
    // it at zero.
    struct Counter : Component {
        int entered = 0;
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject().CompareTag("Enemy")) ++entered;
        }
    };
    NavMeshAgent* agent = nullptr;
    Counter* zone = nullptr;
    world.Load("Yard", [&] {
        Yard();
        // The zone spans x from 4.75 to 5.25 and z from -15 to -9, right across the agent's lane
        // at z = -12.
        GameObject& laser = Block("Laser", {5, 1, -12}, {0.5f, 2, 6});
        laser.GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone = &laser.AddComponent<Counter>();
        agent = &Walker("Enemy", {-5, 0, -12});
        agent->gameObject().tag = "Enemy";
        // Kinematic, so the agent's motion drives the body and forces do not.
        agent->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        agent->gameObject().AddComponent<BoxCollider>().SetCenter({0, 1, 0});
    });
    agent->SetDestination({12, 0, -12});
    world.Run(5.f);
    // Beyond the zone's far face at 5.25, so the agent went through it; the count of one then
    // means a single entry for the whole crossing.
    EXPECT_GT(agent->transform().position().x, 6.f);
    EXPECT_EQ(zone->entered, 1);
}

TEST_F(NavMeshAgentTest, DebugViewDrawsMeshPathsAndObstacles) {
    NavMeshAgent* agent = nullptr;
    world.Load("Yard", [&] {
        Yard();
        agent = &Walker("Enemy", {-8, 0, 0});
        GameObject::Create("Parked").AddComponent<NavMeshObstacle>();
    });
    agent->SetDestination({8, 0, 0});
    // One frame after the destination is set, so there is a path to draw as well as the mesh and
    // the obstacle.
    world.Step(0.02f);
    DebugLines lines;
    world.engine().activeScene().System<NavigationSystem>().DrawDebug(lines);
    EXPECT_GT(lines.size(), 12u + 20u);
}

}  // namespace
}  // namespace rf::test
