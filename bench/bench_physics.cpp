// Cost of one fixed step of a level: the physics step (with its contact calls) and the
// crowd update, on a 200 m x 200 m level with 50 box obstacles, 200 dynamic bodies
// pushed about by a driving component, and a number of agents walking to random
// points. Each iteration is one 0.02 s frame, which holds exactly one fixed step.
#include "ManualEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace rf;

constexpr float kHalfLevel = 100.f;
constexpr int kObstacles = 50;

struct Rect {
    float x0, z0, x1, z1;
};

// A body that keeps driving: it pushes toward its heading and picks a new one now and
// then, so the bodies stay awake and keep meeting each other and the obstacles.
class Driver : public Behaviour {
public:
    glm::vec3 heading{1, 0, 0};
    float turnIn = 0.f;
    Rigidbody* body = nullptr;
    void Start() override { body = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        turnIn -= 0.02f;
        if (turnIn <= 0.f) {
            const float a = Random::Range(0.f, 6.2831853f);
            heading = {std::cos(a), 0.f, std::sin(a)};
            turnIn = Random::Range(1.f, 3.f);
        }
        body->AddForce(heading * 6.f, ForceMode::Acceleration);
    }
};

// The layout, the bodies and the agents each draw from their own generator, so that
// rows with more or fewer agents share the same level and the same walks.
struct Draws {
    std::mt19937 gen;
    explicit Draws(unsigned seed) : gen(seed) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
};

bool Blocked(const std::vector<Rect>& rects, float x, float z) {
    for (const Rect& r : rects)
        if (x > r.x0 - 1.5f && x < r.x1 + 1.5f && z > r.z0 - 1.5f && z < r.z1 + 1.5f) return true;
    return false;
}

glm::vec3 FreePoint(const std::vector<Rect>& rects, Draws& d) {
    for (;;) {
        const float x = d.Range(-kHalfLevel + 2.f, kHalfLevel - 2.f);
        const float z = d.Range(-kHalfLevel + 2.f, kHalfLevel - 2.f);
        if (!Blocked(rects, x, z)) return {x, 0.f, z};
    }
}

// An agent that walks to a random free point and picks another on arrival.
class Wanderer : public Behaviour {
public:
    const std::vector<Rect>* rects = nullptr;
    Draws* draws = nullptr;
    NavMeshAgent* agent = nullptr;
    void Start() override {
        agent = GetComponent<NavMeshAgent>();
        agent->SetDestination(FreePoint(*rects, *draws));
    }
    void Update() override {
        if (glm::distance(transform().position(), agent->destination()) < 1.5f)
            agent->SetDestination(FreePoint(*rects, *draws));
    }
};

struct Level {
    ManualClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
    std::vector<Rect> rects;
    Draws layout{1}, bodyDraws{2}, agentDraws{3};

    Level(int bodies, int agents, int warmUpSteps = 100) {
        engine = bench::ManualEngine(clock, 42);
        engine->RegisterScene("Level", 0, [this, bodies, agents] { Build(bodies, agents); });
        engine->LoadSceneNow(*engine->FindScene("Level"));
        for (int i = 0; i < warmUpSteps; ++i) Step();  // paths found, bodies under way
    }

    void Build(int bodies, int agents) {
        NavigationSystem::BuildOnLoad();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({2 * kHalfLevel, 1, 2 * kHalfLevel});
        for (int i = 0; i < kObstacles; ++i) {
            const float sx = layout.Range(2.f, 6.f), sz = layout.Range(2.f, 6.f);
            const float x = layout.Range(-kHalfLevel + 10.f, kHalfLevel - 10.f);
            const float z = layout.Range(-kHalfLevel + 10.f, kHalfLevel - 10.f);
            GameObject& block = GameObject::Create("Block");
            block.transform().SetPosition({x, 1.5f, z});
            block.AddComponent<BoxCollider>().SetSize({sx, 3, sz});
            rects.push_back({x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2});
        }
        for (int i = 0; i < bodies; ++i) {
            GameObject& o = GameObject::Create("Body");
            glm::vec3 p = FreePoint(rects, bodyDraws);
            p.y = 0.6f;
            o.transform().SetPosition(p);
            if (i % 2 == 0)
                o.AddComponent<SphereCollider>().SetRadius(0.5f);
            else
                o.AddComponent<BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
            auto& rb = o.AddComponent<Rigidbody>();
            rb.SetDrag(0.5f);
            o.AddComponent<Driver>();
        }
        for (int i = 0; i < agents; ++i) {
            GameObject& o = GameObject::Create("Agent");
            o.transform().SetPosition(FreePoint(rects, agentDraws));
            auto& agent = o.AddComponent<NavMeshAgent>();
            agent.SetSpeed(5.f);
            auto& w = o.AddComponent<Wanderer>();
            w.rects = &rects;
            w.draws = &agentDraws;
        }
    }

    void Step() {
        clock->Advance(0.02);
        engine->Tick();
    }
};

void BM_FixedStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int agents = static_cast<int>(state.range(1));
    Level level(bodies, agents);
    for (auto _ : state) level.Step();
    auto& world = level.engine->activeScene().System<PhysicsWorld>();
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["agents"] = agents;
}

// The level of the goal (200 bodies, 100 agents), then agents from 50 to 400, and each
// half on its own. With --benchmark_repetitions the least time is reported too: on a
// shared machine it is the closest to the cost itself.
BENCHMARK(BM_FixedStep)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Args({200, 100})
    ->Args({200, 50})
    ->Args({200, 200})
    ->Args({200, 400})
    ->Args({200, 0})
    ->Args({0, 100})
    ->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    for (auto _ : state) {
        Level level(0, 1, 0);  // the load builds the navmesh of the whole level
        benchmark::DoNotOptimize(level.engine->activeScene().System<NavigationSystem>().tileCount());
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
