// Cost of one frame of the shipped "GamePlay" scene with N enemy robots engaged with
// the player: they chase it on the navmesh and shoot in bursts from all sides. Each
// iteration is one 0.02 s frame (one fixed step): the game's logic, the physics step
// with the bullets' contacts, the crowd, animation; the renderer and audio are the
// null ones. The robots start on a ring 25 to 45 m from the player and are measured
// after 3 s, when the first have come within range; the player cannot die
// and the countdown does not run out. Beside the total, each frame's time is split
// into physics (the step and its contact calls), navigation (the crowd) and the
// game's own code.
//
// In the same run, the references the level's goals are measured against: the same
// level without its play-area trigger; the level reached through the menu (the ad
// mediator lives on); a menu frame; a frozen level frame (time scale 0); and start-up,
// from an empty engine to the first frame of the level or the menu, with the
// layout's navmesh built by Recast and with it kept from an earlier run.
#include "FixedIterations.h"
#include "ManualEngine.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Prefab.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

// Every allocation of the program is counted, so that a frame's allocations can be
// read off as a counter.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// GCC sees the free() below pair with a new and warns; these replacements are the
// allocator itself, built on malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace rf;

using bench::FixedIterations;

constexpr float kFrame = 0.02f;

// The measured work of every benchmark below goes through these two functions, never
// inlined, so that an instruction count can be taken of them alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' build/rel/bench_level ...
// (bench/count-instructions does this and divides by the iterations).
[[gnu::noinline]] void MeasuredFrame(Engine& engine, ManualClock& clock) {
    clock.Advance(kFrame);
    engine.Tick();
}

std::unique_ptr<Engine> MakeEngine(ManualClock*& clock) {
    auto engine = bench::ManualEngine(clock, 7);
    engine->store().SetInt("IsFirstTime", 1);
    RegisterGameScenes(*engine);
    return engine;
}

struct Level {
    ManualClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
    int engaged = 0;

    // `viaMenu`: the menu runs for 10 s first and the level is loaded from it.
    // `warmUp`: the game seconds played after the enemies are placed.
    explicit Level(int enemies, bool playArea = true, bool viaMenu = false, float warmUp = 3.f) {
        engine = MakeEngine(clock);
        if (viaMenu) {
            engine->LoadSceneNow(*engine->FindScene("MainMenu"));
            for (int i = 0; i < static_cast<int>(10.f / kFrame); ++i) Step();
        }
        engine->LoadSceneNow(*engine->FindScene("GamePlay"));
        Step();
        // The layout (and its play area) is built as the level is first shown.
        if (!playArea)
            if (GameObject* area = GameObject::Find("PlayArea")) area->SetActive(false);

        GameManager& manager = *GameManager::instance;
        manager.playerHealth = 1e9f;
        TimerUI::instance->myTime = 1e9f;  // no time-up freezes the level
        GameObject& player = *manager.RobotPlayer;
        player.transform().SetPosition({0, 0, 0});
        player.AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& capsule = player.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 1.3f, 0});
        capsule.SetHeight(2.6f);
        capsule.SetRadius(0.6f);

        for (int i = 0; i < enemies; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
            const float radius = 25.f + 20.f * static_cast<float>(i % 5) / 4.f;
            const Prefab& kind = manager.enemies[static_cast<size_t>(i) % manager.enemies.size()];
            GameObject* enemy = Instantiate(kind, {radius * std::cos(angle), 0.f, radius * std::sin(angle)},
                                            glm::quat(1, 0, 0, 0));
            // Engaged the way the game engages them: the player entered the detection
            // sphere, which then switches itself off.
            enemy->GetComponent<EnemyRobotShooter>()->OnTriggerEnter(capsule);
            ++engaged;
        }
        for (int i = 0; i < static_cast<int>(warmUp / kFrame); ++i) Step();
    }
    void Step() {
        clock->Advance(kFrame);
        engine->Tick();
    }
};

// Runs the frames and reports where their time went, and how many allocations the
// frames made (the counters' own come after).
void Measure(benchmark::State& state, Level& level) {
    FrameTimings sum;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        MeasuredFrame(*level.engine, *level.clock);
        const FrameTimings& t = level.engine->timings();
        sum.physics += t.physics;
        sum.navigation += t.navigation;
        sum.logic += t.logic;
    }
    const long long allocations = g_allocations.load() - allocationsBefore;
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Wall time, as the engine's frame timings measure it.
    state.counters["physics_us"] = sum.physics * 1000.0 / n;
    state.counters["navigation_us"] = sum.navigation * 1000.0 / n;
    state.counters["game_us"] = sum.logic * 1000.0 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

// How the crowd stands after the measured frames, so that a cheaper frame can be
// told from enemies that behave differently: the enemies standing (stopped at their
// range), their mean distance from the player, and the pairs of them closer than
// one robot's width (packed into each other).
void ReportCrowd(benchmark::State& state, Level& level) {
    std::vector<glm::vec3> at;
    int standing = 0;
    for (GameObject* o : level.engine->activeScene().Objects())
        if (auto* agent = o->GetComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
            at.push_back(agent->transform().position());
            if (agent->isStopped()) ++standing;
        }
    double distance = 0.0;
    int packed = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        distance += glm::length(glm::vec2(at[i].x, at[i].z));
        for (size_t j = i + 1; j < at.size(); ++j)
            if (glm::distance(at[i], at[j]) < 1.2f) ++packed;
    }
    state.counters["standing"] = standing;
    state.counters["spread_m"] = at.empty() ? 0.0 : distance / static_cast<double>(at.size());
    state.counters["packed_pairs"] = packed;
}

void BM_LevelFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Level level(enemies, state.range(1) != 0);
    Measure(state, level);
    state.counters["enemies"] = enemies;
    if (enemies > 0)
        state.counters["us_per_enemy"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * enemies,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["alive"] = GameManager::instance ? GameManager::instance->num : 0;
    ReportCrowd(state, level);
}
BENCHMARK(BM_LevelFrame)->Apply(FixedIterations)
    ->ArgNames({"enemies", "play_area"})
    ->Args({0, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMicrosecond);

// The level once it has settled into its steady fight: every enemy engaged, as many
// shots in flight as there will be (bursts end as fast as they start), and every
// list and pool grown to the largest size the fight asks of it. Growing to sizes
// never met before goes on, ever more rarely, for the first minute or so (with 10
// enemies the windowless renderer's list of moves first turns over at about 84 s);
// after 90 s a frame should allocate nothing.
void BM_SteadyLevelFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Level level(enemies, true, false, 90.f);
    Measure(state, level);
    state.counters["enemies"] = enemies;
}
BENCHMARK(BM_SteadyLevelFrame)
    ->Apply(FixedIterations)
    ->ArgNames({"enemies"})
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

// The empty level, loaded directly or from the menu (the ad mediator lives on).
void BM_LevelThroughMenu(benchmark::State& state) {
    Level level(0, true, state.range(0) != 0);
    Measure(state, level);
}
BENCHMARK(BM_LevelThroughMenu)->Apply(FixedIterations)->ArgNames({"via_menu"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A menu frame (the mediator's passes and both ad networks running) against a frozen
// level frame (time scale 0: no steps; what remains is the frame's fixed cost).
void BM_MenuFrame(benchmark::State& state) {
    ManualClock* clock = nullptr;
    auto engine = MakeEngine(clock);
    engine->LoadSceneNow(*engine->FindScene("MainMenu"));
    for (int i = 0; i < static_cast<int>(10.f / kFrame); ++i) {
        clock->Advance(kFrame);
        engine->Tick();
    }
    for (auto _ : state) MeasuredFrame(*engine, *clock);
}
BENCHMARK(BM_MenuFrame)->Apply(FixedIterations)->Unit(benchmark::kMicrosecond);

void BM_FrozenLevelFrame(benchmark::State& state) {
    Level level(0);
    Time::SetTimeScale(0.f);
    for (auto _ : state) MeasuredFrame(*level.engine, *level.clock);
}
BENCHMARK(BM_FrozenLevelFrame)->Apply(FixedIterations)->Unit(benchmark::kMicrosecond);

// From an empty engine to the end of the first frame of a scene. `kept`: the navmesh
// folder holds the layout's navmesh from an earlier run (a fresh engine each time, so
// nothing is kept in memory).
[[gnu::noinline]] std::unique_ptr<Engine> MeasuredStartUp(const char* scene,
                                                           const std::filesystem::path& folder) {
    ManualClock* clock = nullptr;
    auto engine = MakeEngine(clock);
    if (!folder.empty()) NavMeshCache::Current().SetFolder(folder);
    engine->LoadSceneNow(*engine->FindScene(scene));
    MeasuredFrame(*engine, *clock);
    return engine;
}

void BM_FirstFrame(benchmark::State& state) {
    const char* scene = state.range(0) == 0 ? "GamePlay" : "MainMenu";
    const bool kept = state.range(1) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("robotforms-bench-navmesh-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    if (kept) {
        ManualClock* clock = nullptr;
        auto engine = MakeEngine(clock);
        NavMeshCache::Current().SetFolder(folder);
        engine->LoadSceneNow(*engine->FindScene(scene));
    }
    for (auto _ : state) {
        std::unique_ptr<Engine> engine = MeasuredStartUp(scene, kept ? folder : std::filesystem::path());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstFrame)->Apply(FixedIterations)
    ->ArgNames({"menu", "kept_navmesh"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
